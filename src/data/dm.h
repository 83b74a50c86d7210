#pragma once
// Tfdm: the data module, the program's one container of database components.
// Created first and alive for the whole run (single instance fdm).
#include "data/provider.h"
#include "data/sql_connection.h"
#include "data/sql_dataset.h"
#include "platform/client_dataset.h"

#include <QObject>
#include <QStringList>
#include <array>

class Tfdm : public QObject {
    Q_OBJECT
public:
    explicit Tfdm(QObject *parent = nullptr); // builds the components, then runs DataModuleCreate
    ~Tfdm() override;                         // closes Contavo when open

    // Components, in declaration order.
    TSQLConnection *Contavo;
    TSQLQuery *QResumen;
    TSQLQuery *QPuntos;
    TSQLQuery *QConfiguracion;
    TSQLTable *Tformatos;
    TDataSource *DFormatos;
    TSQLTable *Tformadatos;
    TSQLTable *Tformalineas;
    TSQLQuery *QBorrar;
    TSQLQuery *TSubEmpresa;
    TSQLQuery *QRepcliente;
    TSQLQuery *QRepprove;
    TSQLQuery *TPresupvndgrp;
    TSQLQuery *TGrupo;
    TSQLQuery *TSubgrupo;
    TDataSource *DGrupo;
    TSQLTable *TVendedor;
    TSQLStoredProc *SIdnotadoc;
    TSQLQuery *TNotasdoc;
    TClientDataSet *CConfiguracion;
    TDataSetProvider *PConfiguracion;
    TSQLQuery *TArticulo;
    TSQLQuery *QFotosart;

    // Component by name ("QFotosart"), as the window's providers name their data sets; nullptr when none.
    SqlDataSet *dataSetByName(const QString &name) const;

    void DataModuleCreate();
    void cargue_configuracion();
    QString configuracion(const QString &modulo, const QString &categoria, const QString &propiedad);
    int dv(const QString &numero) const;

    const std::array<QString, 14> &periodosForTest() const { return periodos; }

private:
    std::array<QString, 14> periodos;
};

extern Tfdm *fdm;

// The database client's last work (its sockets, the embedded engine's files), which its exit handler
// would do otherwise, unwatched: for the program's end, once the data module is gone and while the
// close is still watched.
void shutDownDatabaseClient();
