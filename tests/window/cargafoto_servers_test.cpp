// The application folder from the registry, the server list it holds, and the connection file.
#include "cargafoto_fixture.h"

#include <QComboBox>
#include <sys/stat.h>

namespace {

// Expected text of the plain box for every case where the registry value cannot be read: the value
// absent, no export file at all, or the export being a FIFO or a link to /dev/zero.
const QString kNoKey =
    QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021\\Directorio");
// Expected text of the plain box when ubicaciondb finds no conexion.cfg in the application folder.
const QString kNoConnectionFile = QStringLiteral("No se encontró el archivo de conexión con la base de datos.");

// Makes a named pipe with owner-only mode 0600 and returns true only when mkfifo returns 0. The
// cases pass it to replaceAppFile or replaceRegistry to put a non-regular file where a start-up
// file is expected, and they expect that file to count as unreadable.
bool fifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Replaces a start-up file with a symbolic link to /dev/zero, a file that never ends. The cases
// using it expect the same outcome as a missing file.
bool linkToZero(const QString &path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// Copies the item texts in box order, so a whole list is compared in one EXPECT_EQ. An empty box
// gives an empty list.
QStringList entries(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

TEST_F(CargafotoTest, ServerFileFillsTheServerBoxWithTheFirstSelected)
{
    // Three CRLF-separated lines, the last without a line end. Each becomes one entry exactly as
    // written, backslashes and colon included.
    writeAppFile(QStringLiteral("SERVIDORES.cfg"), "c:\\contavo\r\n127.0.0.1:/srv/contavo\r\n\\\\nas\\contavo");
    Tfcargafoto &win = window();
    const QStringList expected{QStringLiteral("c:\\contavo"), QStringLiteral("127.0.0.1:/srv/contavo"),
                               QStringLiteral("\\\\nas\\contavo")};
    EXPECT_EQ(win.servidores, expected);
    EXPECT_EQ(entries(win.Servidor), expected);
    EXPECT_EQ(win.Servidor->currentIndex(), 0);
    EXPECT_EQ(win.Servidor->currentText(), QStringLiteral("c:\\contavo"));
    // A readable server file raises no message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CargafotoTest, ApplicationFolderCases)
{
    struct Case {
        const char *label;
        std::function<void(CargafotoTest &)> arrange;
        QStringList servers;          // entries of the server box
        int selected;                 // its current index
        std::vector<messages::BoxKind> shown;
        QString text;                 // text of the first box shown
    };
    // Each row gives a setup step and what the server box, the selection and the message boxes
    // must show afterwards. A selection of -1 means an empty box with nothing chosen.
    const Case cases[] = {
        {"folder ending in a separator",
         [](CargafotoTest &t) { t.setDirectorio(QStringLiteral("\"%1/\"").arg(t.app)); },
         {QStringLiteral("srv1"), QStringLiteral("srv2")}, 0, {}, {}},
        {"no server file",
         [](CargafotoTest &t) { QFile::remove(QDir(t.app).filePath(QStringLiteral("SERVIDORES.cfg"))); },
         {}, -1, {}, {}},
        {"empty server file",
         [](CargafotoTest &t) { t.writeAppFile(QStringLiteral("SERVIDORES.cfg"), QByteArray()); },
         {}, -1, {}, {}},
        {"key missing",
         [](CargafotoTest &t) { t.setDirectorio({}, false); },
         {}, -1, {messages::BoxKind::Plain}, kNoKey},
        {"no registry at all",
         [](CargafotoTest &t) { qputenv("CONTAVO_REGISTRY", QDir(t.app).filePath(QStringLiteral("none.reg")).toLocal8Bit()); },
         {}, -1, {messages::BoxKind::Plain}, kNoKey},
        // Start-up files that are no regular file, or too large, are files that cannot be read.
        {"server file is a FIFO",
         [](CargafotoTest &t) { t.replaceAppFile(QStringLiteral("SERVIDORES.cfg"), fifo); },
         {}, -1, {}, {}},
        {"server file links to /dev/zero",
         [](CargafotoTest &t) { t.replaceAppFile(QStringLiteral("SERVIDORES.cfg"), linkToZero); },
         {}, -1, {}, {}},
        {"server file over 1 MB",
         [](CargafotoTest &t) {
             // Pads "srv1\r\n" (6 bytes) with 'x' up to 1048577 bytes, one byte past 1 MiB. The
             // first line is valid, yet the expected box is empty, so the whole file is refused
             // rather than read in part.
             t.writeAppFile(QStringLiteral("SERVIDORES.cfg"), QByteArray("srv1\r\n").leftJustified(1024 * 1024 + 1, 'x'));
         },
         {}, -1, {}, {}},
        {"registry export is a FIFO",
         [](CargafotoTest &t) { t.replaceRegistry(fifo); },
         {}, -1, {messages::BoxKind::Plain}, kNoKey},
        {"registry export links to /dev/zero",
         [](CargafotoTest &t) { t.replaceRegistry(linkToZero); },
         {}, -1, {messages::BoxKind::Plain}, kNoKey},
        // The read fails and the box keeps its built-in entry.
        {"value of another kind",
         [](CargafotoTest &t) { t.setDirectorio(QStringLiteral("dword:00000001")); },
         {QStringLiteral("c:\\contavo")}, 0, {messages::BoxKind::Error},
         QStringLiteral("Invalid data type for 'Directorio'")},
    };
    for (const Case &c : cases) {
        // Each pass needs a fresh application folder, registry and window, so the fixture's SetUp
        // and TearDown run around every case, and the boxes recorded by one case are cleared
        // before the next.
        SetUp();
        c.arrange(*this);
        Tfcargafoto &win = window();
        EXPECT_EQ(entries(win.Servidor), c.servers) << c.label;
        EXPECT_EQ(win.Servidor->currentIndex(), c.selected) << c.label;
        // value(0) gives an empty string for an empty list, so an empty box must also show empty
        // current text.
        EXPECT_EQ(win.Servidor->currentText(), c.servers.value(0)) << c.label;
        std::vector<messages::BoxKind> kinds;
        for (const messages::Box &b : boxes)
            kinds.push_back(b.kind);
        EXPECT_EQ(kinds, c.shown) << c.label;
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, c.text) << c.label;
            EXPECT_EQ(boxes[0].caption, QStringLiteral("Test_window")) << c.label;
        }
        // servidores stays empty whenever nothing is selected or a box was shown. In the "value of
        // another kind" case the box keeps its built-in entry while servidores stays empty.
        if (c.selected < 0 || !c.shown.empty())
            EXPECT_TRUE(win.servidores.isEmpty()) << c.label;
        TearDown();
        boxes.clear();
    }
}

TEST_F(CargafotoTest, ConnectionFileIsReadFromTheApplicationFolder)
{
    // The window exists before conexion.cfg is written, yet ubicaciondb still finds it, so the
    // file is read on each call and the trailing CRLF is dropped.
    Tfcargafoto &win = window();
    writeAppFile(QStringLiteral("conexion.cfg"), "srv:/datos/contavo.fdb\r\n");
    EXPECT_EQ(win.ubicaciondb(), QStringLiteral("srv:/datos/contavo.fdb"));
    EXPECT_TRUE(boxes.empty());

    QFile::remove(QDir(app).filePath(QStringLiteral("conexion.cfg")));
    // A missing file gives an empty result and exactly one plain box.
    EXPECT_TRUE(win.ubicaciondb().isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, messages::BoxKind::Plain);
    EXPECT_EQ(boxes[0].text, kNoConnectionFile);

    // Without the registry key: its message, then the file's (looked up at the root).
    boxes.clear();
    setDirectorio({}, false);
    EXPECT_TRUE(win.ubicaciondb().isEmpty());
    // ASSERT_GE is used because the key's message is followed by the connection file's own
    // message.
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoKey);
}
