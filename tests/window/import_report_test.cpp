// What the operator is told at the end of an import, and the box that tells it.
#include "platform/messages.h"
#include "window/import_report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

// The reason under which the report groups duplicate-key refusals, printed before their codes.
const QString duplicate = QStringLiteral("Imagen ya guardada (clave PK_FOTOS_ARTICULO)");

QString code(int n)
{
    // Codes are A plus four zero-padded digits, so they are always five characters long (code(7)
    // is A0007). The line-length arithmetic in these tests relies on that width.
    return QStringLiteral("A%1").arg(n, 4, 10, QLatin1Char('0'));
}

// "first, ..., last" of the codes first..first+count-1.
QString codes(int first, int count)
{
    // For example, codes(3, 2) gives "A0003, A0004".
    QStringList list;
    for (int i = first; i < first + count; ++i)
        list << code(i);
    return list.join(", ");
}

// Refusals of the codes first..first+count-1, all for one reason.
void refuse(FolderImportResult &r, const QString &reason, int first, int count)
{
    // Appends the refusals in ascending order, so the report sees the codes in the order they were
    // met.
    for (int i = first; i < first + count; ++i)
        r.refused.push_back({code(i), reason});
}

// The real error box for the text, as laid out on the screen: its frame and whether its OK button
// lies inside it.
struct ShownBox {
    QRect frame;
    bool okInside = false;
};
// Clears the interceptor so the real box is shown. The zero timer fires inside the box's modal
// loop, where it measures the box, checks the OK button and accepts it so that showError returns.
// If no QMessageBox is the active modal widget, the frame stays invalid, and the caller asserts
// against that.
ShownBox showBox(const QString &text)
{
    ShownBox shown;
    messages::setInterceptor(nullptr);
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.frame = box->frameGeometry();
        const QAbstractButton *ok = box->button(QMessageBox::Ok);
        // The button counts as inside only if it is visible and its whole rectangle, mapped into
        // the box, lies within the box's rect.
        shown.okInside = ok && ok->isVisible()
                      && box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()));
        box->accept();
    });
    messages::showError(text);
    return shown;
}

} // namespace

TEST(ImportReport, FiveHundredDuplicatesTakeOneLine)
{
    FolderImportResult r;
    // The reason and ": " take 47 characters and fifteen codes with their separators take 103
    // more, filling the 150 of a line. The other 485 are therefore only counted.
    refuse(r, duplicate, 1, 500);
    EXPECT_EQ(importReport(r).toStdString(),
              "La base de datos rechazó 500 imágenes:\n"
              "Imagen ya guardada (clave PK_FOTOS_ARTICULO): A0001, A0002, A0003, A0004, A0005, A0006, A0007, "
              "A0008, A0009, A0010, A0011, A0012, A0013, A0014, A0015 y 485 más");
}

TEST(ImportReport, OneLinePerReasonTheCommonestFirst)
{
    // A line holds a reason and its codes up to 150 characters: "R: " and 21 codes of five.
    struct Case {
        const char *label;
        std::vector<std::pair<QString, int>> reasons; // reason, how many refused, in the order met
        QStringList lines;                            // after the heading
    } cases[] = {
        {"one of each, in the order met", {{"R1", 1}, {"R2", 1}}, {"R1: A0001", "R2: A0002"}},
        {"the commonest first; a last code is shown rather than \"y 1 más\"",
         {{"R1", 2}, {"R2", 22}, {"R3", 23}},
         {"R3: " + codes(25, 21) + " y 2 más", "R2: " + codes(3, 22), "R1: " + codes(1, 2)}},
        {"six reasons are all shown",
         {{"R1", 1}, {"R2", 1}, {"R3", 1}, {"R4", 1}, {"R5", 1}, {"R6", 1}},
         {"R1: A0001", "R2: A0002", "R3: A0003", "R4: A0004", "R5: A0005", "R6: A0006"}},
        {"past that the rest are counted",
         {{"R1", 1}, {"R2", 1}, {"R3", 1}, {"R4", 1}, {"R5", 1}, {"R6", 2}, {"R7", 3}},
         {"R7: " + codes(8, 3), "R6: " + codes(6, 2), "R1: A0001", "R2: A0002", "R3: A0003",
          QStringLiteral("Otras razones: 2 imágenes más")}},
    };
    // Codes are handed out consecutively across reasons, so next ends one past the total and the
    // heading uses next - 1. For example, reasons of 2, 22 and 23 refusals give codes A0001 to
    // A0047 and 47 in the heading.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FolderImportResult r;
        int next = 1;
        for (const auto &[reason, count] : c.reasons) {
            refuse(r, reason, next, count);
            next += count;
        }
        const QString heading = QStringLiteral("La base de datos rechazó %1 imágenes:").arg(next - 1);
        EXPECT_EQ(importReport(r).toStdString(), (QStringList{heading} + c.lines).join('\n').toStdString());
    }
}

TEST(ImportReport, ReasonsAndErrorsAreCutToShortLines)
{
    FolderImportResult r;
    // The 39-character prefix plus 30 x and the ellipsis make up the cut reason. The empty code is
    // printed as "" so the line does not end in a bare colon.
    r.refused.push_back({"", QStringLiteral("Excepción de la base de datos (E_FOTO: ") + QString(300, 'x') + ")"});
    EXPECT_EQ(importReport(r).toStdString(),
              QStringLiteral("La base de datos rechazó una imagen:\nExcepción de la base de datos (E_FOTO: %1…: \"\"")
                  .arg(QString(30, 'x'))
                  .toStdString()); // 70 characters, and the empty code stays visible
    // A newline and a tab in a reason each become a single space, so two reasons that differ only
    // in those characters merge into one line.
    r.refused = {{"A1", "primera línea\n-segunda\tlínea"}, {"A2", "primera línea -segunda línea"}};
    EXPECT_EQ(importReport(r).split('\n').at(1).toStdString(), "primera línea -segunda línea: A1, A2");

    // The error that ended the run comes first; a long line loses its middle, not its end.
    const QString path = "/srv" + QString("/contavo").repeated(30) + "/datos/01/contavo.fdb";
    // The failure's first line runs past 150 characters; its second line, starting with a dash,
    // stays a line of its own.
    r.failure = "I/O error during \"write\" operation for file \"" + path + "\"\n-File too large";
    const QStringList lines = importReport(r).split('\n');
    // The five lines are: the cut first line of the failure, its second line, a blank separator,
    // the heading and the one merged reason.
    ASSERT_EQ(lines.size(), 5);
    // Kept at 150 characters, the line still shows both its opening words and the file name at its
    // end.
    EXPECT_EQ(lines[0].size(), 150);
    EXPECT_TRUE(lines[0].startsWith("I/O error during \"write\" operation for file \"/srv/contavo"));
    EXPECT_TRUE(lines[0].endsWith("/datos/01/contavo.fdb\""));
    EXPECT_EQ(lines.mid(1, 3), (QStringList{"-File too large", "", QStringLiteral("La base de datos rechazó 2 imágenes:")}));
    r.refused.clear();
    r.failure = "Cannot open file \"/f/A1.jpg\". Permission denied";
    // A failure with no refusals is reported alone, with no heading or blank line, and an empty
    // result gives an empty report.
    EXPECT_EQ(importReport(r), r.failure);
    EXPECT_TRUE(importReport(FolderImportResult{}).isEmpty());
}

TEST(ImportReport, TheBoxFitsASmallScreenWithItsButton)
{
    FolderImportResult many;
    refuse(many, duplicate, 1, 500);
    // The widest it can get: every reason cut to its length, codes of 15 characters, and a failure
    // that names a deep path.
    FolderImportResult worst;
    worst.failure = QStringLiteral("I/O error during \"write\" operation for file \"%1/contavo.fdb\"\n"
                                   "-Error while trying to write to file\n-File too large")
                        .arg(QString("/srv/contavo").repeated(12));
    // Eight reasons of 30 codes each, every reason text far past the cut length, so the report
    // also has to count the reasons beyond those it shows.
    for (int reason = 0; reason < 8; ++reason)
        for (int i = 0; i < 30; ++i)
            worst.refused.push_back({QStringLiteral("CODIGOLARGO%1").arg(reason * 100 + i, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("Excepción de la base de datos (E_%1): %2")
                                         .arg(reason)
                                         .arg(QString("texto muy largo ").repeated(20))});
    // The available geometry leaves out the parts of the screen that the desktop reserves, so the
    // box has to fit in what is really free.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const FolderImportResult *r : {&many, &worst}) {
        SCOPED_TRACE(importReport(*r).toStdString());
        // Each report goes through the real box, because the interceptor was cleared in showBox.
        const ShownBox box = showBox(importReport(*r));
        ASSERT_TRUE(box.frame.isValid());
        EXPECT_TRUE(box.okInside);
        // Well inside 1024x768, and inside whatever screen the test has.
        EXPECT_LE(box.frame.width(), 800) << box.frame.width();
        EXPECT_LE(box.frame.height(), 560) << box.frame.height();
        EXPECT_TRUE(screen.contains(box.frame)) << "screen " << screen.width() << "x" << screen.height() << ", box at "
                                                << box.frame.x() << "," << box.frame.y() << " " << box.frame.width()
                                                << "x" << box.frame.height();
    }
}

TEST(ImportReport, TheHeadingHoldsForEveryPictureUnderIt)
{
    // The program's own reason for a 4294967296-byte file. Its refusal carries false in the third
    // field, whereas the duplicate-key refusals carry true.
    const QString tooLarge = FolderImport::tooLarge(4294967296ll);
    struct Case {
        const char *label;
        std::vector<RefusedPicture> refused;
        QString heading;
    } cases[] = {
        {"the database alone, one", {{"A1", duplicate, true}}, QStringLiteral("La base de datos rechazó una imagen:")},
        {"the database alone, two", {{"A1", duplicate, true}, {"A2", duplicate, true}},
         QStringLiteral("La base de datos rechazó 2 imágenes:")},
        {"the program alone", {{"A1", tooLarge, false}}, QStringLiteral("No se guardó una imagen:")},
        {"both", {{"A1", duplicate, true}, {"A2", tooLarge, false}}, QStringLiteral("No se guardaron 2 imágenes:")},
    };
    // The heading names the database only when every refusal is marked as coming from it. Once a
    // refusal from the program is in the mix, the heading switches to the wording that covers
    // both.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FolderImportResult r;
        r.refused = c.refused;
        const QStringList lines = importReport(r).split('\n');
        EXPECT_EQ(lines.first().toStdString(), c.heading.toStdString());
        // Each case has at most two reasons, at its front and back, so the report has the heading
        // plus one line per distinct reason.
        EXPECT_EQ(lines.size(), qsizetype(1 + std::set<QString>{c.refused.front().reason, c.refused.back().reason}.size()));
    }
}
