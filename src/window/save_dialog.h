#pragma once
// TSaveDialog stand-in: a file dialog in save mode over a list of filter entries. It keeps the
// entry confirmed last (FilterIndex, from 1) and opens on it; it adds no extension and asks
// nothing before a file is replaced.
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

class TSaveDialog : public QObject {
    Q_OBJECT
public:
    explicit TSaveDialog(const QString &name, QWidget *parent);

    // Qt name filters ("Description (*.ext)"), in order.
    void setFilters(const QStringList &filters) { filters_ = filters; }
    const QStringList &filters() const { return filters_; }
    void setFilterIndex(int index) { filterIndex_ = index; }
    int filterIndex() const { return filterIndex_; }
    void setFileName(const QString &fileName) { fileName_ = fileName; }
    const QString &fileName() const { return fileName_; }

    // Shows the dialog modally. On confirm, FileName becomes the full path as chosen and
    // FilterIndex the entry then selected; on cancel both stay as they were.
    bool execute();

    // What the operator confirmed: the full path and the entry (from 1).
    struct Choice {
        QString path;
        int filterIndex = 1;
    };
    // Tests answer in the operator's place: nullopt cancels. The hook sees the dialog as it
    // would open (file name, filter index).
    using Hook = std::function<std::optional<Choice>(const TSaveDialog &)>;
    void setHook(Hook hook) { hook_ = std::move(hook); }

private:
    std::optional<Choice> show();

    QWidget *parent_;
    QStringList filters_;
    int filterIndex_ = 1;
    QString fileName_;
    Hook hook_;
};
