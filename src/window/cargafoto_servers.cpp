// The suite's application folder (from the registry), the server list and the connection file in it.
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/small_file.h"
#include "window/cargafoto.h"
#include "window/server_list.h"

#include <QComboBox>
#include <QDir>

namespace {

// Far beyond any real server list or connection file; anything larger is not one.
constexpr qint64 kMaxFileSize = 1024 * 1024;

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
    // A server file that cannot be read (missing, no regular file, too large) leaves the box empty,
    // without a word.
    if (const auto bytes = readSmallFile(folderFile(diraplicacion(), QStringLiteral("SERVIDORES.cfg")), kMaxFileSize))
        servidores = parseServerList(*bytes);
    Servidor->clear();
    Servidor->addItems(servidores);
    Servidor->setCurrentIndex(servidores.isEmpty() ? -1 : 0);
}

QString Tfcargafoto::ubicaciondb()
{
    const auto bytes = readSmallFile(folderFile(diraplicacion(), QStringLiteral("conexion.cfg")), kMaxFileSize);
    if (!bytes) {
        messages::showMessage(QStringLiteral("No se encontró el archivo de conexión con la base de datos."));
        return {};
    }
    return parseConnectionFile(*bytes);
}
