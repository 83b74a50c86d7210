// The suite's application folder (from the registry), the server list and the connection file in it.
#include "platform/messages.h"
#include "platform/registry.h"
#include "window/cargafoto.h"
#include "window/server_list.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

// A file of the application folder, named by plain concatenation: nothing added or removed.
QString folderFile(const QString &folder, const QString &name)
{
    return folder + QDir::separator() + name;
}

} // namespace

QString Tfcargafoto::diraplicacion()
{
    TRegistry reg(KEY_READ);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (reg.OpenKey(QStringLiteral("\\Software\\Tarvex\\Contavo2021"), false))
        return reg.ReadString(QStringLiteral("Directorio"));
    messages::showMessage(
        QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021\\Directorio"));
    return {};
}

void Tfcargafoto::FormCreate(QObject *)
{
    servidores.clear();
    QFile file(folderFile(diraplicacion(), QStringLiteral("SERVIDORES.cfg")));
    // A server file that cannot be opened leaves the box empty, without a word.
    if (file.open(QIODevice::ReadOnly))
        servidores = parseServerList(file.readAll());
    Servidor->clear();
    Servidor->addItems(servidores);
    Servidor->setCurrentIndex(servidores.isEmpty() ? -1 : 0);
}

QString Tfcargafoto::ubicaciondb()
{
    QFile file(folderFile(diraplicacion(), QStringLiteral("conexion.cfg")));
    if (!file.open(QIODevice::ReadOnly)) {
        messages::showMessage(QStringLiteral("No se encontró el archivo de conexión con la base de datos."));
        return {};
    }
    return parseConnectionFile(file.readAll());
}
