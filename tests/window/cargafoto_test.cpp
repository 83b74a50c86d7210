// The window at start: controls, places, looks, stacking, the containers following a resize, the
// components bound to the data module.
#include "cargafoto_fixture.h"

#include "data/provider.h"
#include "platform/list_grid.h"
#include "window/cargafoto_widgets.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

namespace {

// Geometry of one control inside its parent as designed, then after the window grew from 350 x 304
// to 450 x 404.
struct Place {
    const char *name;
    QRect designed;
    QRect resized; // after the window grew to 450 x 404
};

// Aligned containers follow the window; everything else keeps its place in its parent.
const Place kPlaces[] = {
    {"Panel2", {0, 0, 350, 57}, {0, 0, 450, 57}},
    {"GroupBox1", {0, 57, 350, 105}, {0, 57, 450, 105}},
    {"GroupBox2", {0, 162, 350, 90}, {0, 162, 450, 190}},
    {"Panel1", {0, 252, 350, 52}, {0, 352, 450, 52}},
    {"Label2", {16, 6, 333, 49}, {16, 6, 333, 49}},
    {"Servidor", {76, 8, 120, 21}, {76, 8, 120, 21}},
    {"Tusua", {76, 32, 97, 21}, {76, 32, 97, 21}},
    {"TClave", {76, 56, 97, 21}, {76, 56, 97, 21}},
    {"Cia", {76, 80, 45, 21}, {76, 80, 45, 21}},
    {"SpeedButton3", {40, 1, 65, 50}, {40, 1, 65, 50}},
    {"SpeedButton4", {145, 1, 65, 50}, {145, 1, 65, 50}},
    {"SpeedButton2", {250, 1, 65, 50}, {250, 1, 65, 50}},
    {"LDoc", {88, 16, 100, 21}, {88, 16, 100, 21}},
    {"Dir", {88, 40, 233, 21}, {88, 40, 233, 21}},
    {"SpeedButton1", {325, 40, 20, 20}, {325, 40, 20, 20}},
    {"Panel5", {8, 100, 337, 41}, {8, 100, 337, 41}},
    {"GrEncontrados", {136, 24, 169, 241}, {136, 24, 169, 241}},
    {"DBGridEh1", {2, 15, 165, 204}, {2, 15, 165, 204}},
    {"DBNavigator1", {2, 219, 165, 20}, {2, 219, 165, 20}},
    {"GroupBox3", {16, 24, 321, 241}, {16, 24, 321, 241}},
    {"DBGridEh2", {2, 15, 317, 204}, {2, 15, 317, 204}},
    {"DBNavigator2", {2, 219, 317, 20}, {2, 219, 317, 20}},
};

} // namespace

TEST_F(CargafotoTest, StartsWithTheFocusOnTheServerAndTheStepsClosed)
{
    Tfcargafoto &win = shown();
    // Only Servidor holds the focus at start. SpeedButton3 and SpeedButton4 are disabled, and
    // SpeedButton1 and SpeedButton2 are enabled.
    EXPECT_EQ(QApplication::focusWidget(), win.Servidor);
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Importar imagenes documentos"));
    EXPECT_EQ(win.size(), QSize(350, 304));
    EXPECT_FALSE(win.SpeedButton3->isEnabled());
    EXPECT_FALSE(win.SpeedButton4->isEnabled());
    EXPECT_TRUE(win.SpeedButton2->isEnabled());
    EXPECT_TRUE(win.SpeedButton1->isEnabled());
    EXPECT_FALSE(win.Panel5->isVisible());
    EXPECT_FALSE(win.GrEncontrados->isVisible());
    EXPECT_FALSE(win.GroupBox3->isVisible());
    EXPECT_TRUE(win.Tusua->text().isEmpty());
    EXPECT_TRUE(win.Cia->text().isEmpty());
    EXPECT_TRUE(win.Dir->text().isEmpty());
    EXPECT_EQ(win.Panel5->caption(), QStringLiteral("Generando informe. espere un momento..."));
    EXPECT_FALSE(win.windowIcon().isNull());

    // Centred on the desktop.
    const QPoint centre = QGuiApplication::primaryScreen()->virtualGeometry().center();
    // The frame centre may differ from the desktop centre by one pixel in total, to allow for
    // halving an odd size. The centre used is that of the virtual desktop, across all screens.
    EXPECT_LE((win.frameGeometry().center() - centre).manhattanLength(), 1);
}

TEST_F(CargafotoTest, FieldsTakeWhatTheirKindAllows)
{
    Tfcargafoto &win = shown();
    EXPECT_FALSE(win.Servidor->isEditable());
    EXPECT_TRUE(win.LDoc->isEditable());
    EXPECT_EQ(win.LDoc->count(), 2);
    EXPECT_EQ(win.LDoc->itemText(0), QStringLiteral("jpg"));
    EXPECT_EQ(win.LDoc->itemText(1), QStringLiteral("bmp"));
    // The two file types are listed, but none is chosen at start.
    EXPECT_EQ(win.LDoc->currentIndex(), -1);
    EXPECT_TRUE(win.LDoc->currentText().isEmpty());

    // A file type typed and confirmed stays a text of the box, not a new entry.
    win.LDoc->setFocus();
    QTest::keyClicks(win.LDoc, QStringLiteral("png"));
    QTest::keyClick(win.LDoc, Qt::Key_Return);
    // Typing "png" and pressing Return leaves two entries, so confirming text does not insert it
    // into the list.
    EXPECT_EQ(win.LDoc->count(), 2);
    EXPECT_EQ(win.LDoc->currentText(), QStringLiteral("png"));

    win.TClave->setText(QStringLiteral("secreto"));
    // Seven echo characters for the seven letters typed: the field masks its input one for one.
    EXPECT_EQ(win.TClave->displayText(), QStringLiteral("*******"));

    // Speed buttons never take the focus, a click included.
    for (QToolButton *b : {win.SpeedButton1, win.SpeedButton2, win.SpeedButton3, win.SpeedButton4})
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
    // SpeedButton3 has its own font and icon size, while the window uses MS Sans Serif at 8
    // points.
    EXPECT_EQ(win.SpeedButton3->font().family(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(win.SpeedButton3->iconSize(), QSize(46, 32));
    EXPECT_EQ(win.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(win.font().pointSize(), 8);
}

TEST_F(CargafotoTest, ControlsSitWhereDesignedAndTheContainersFollowAResize)
{
    Tfcargafoto &win = shown();
    // The boxes are hidden at start; their children are placed all the same once shown.
    win.GrEncontrados->show();
    win.GroupBox3->show();
    win.Panel5->show();
    QApplication::processEvents();
    for (const Place &p : kPlaces) {
        auto *c = win.findChild<QWidget *>(QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->geometry(), p.designed) << p.name;
    }
    // The window grows by 100 in each direction. Panel2 and GroupBox1 only widen to 450.
    // GroupBox2, the client box, takes the extra height (90 + 100 = 190). Panel1 moves down from y
    // 252 to 352. The children keep their designed places.
    win.resize(450, 404);
    QApplication::processEvents();
    for (const Place &p : kPlaces)
        EXPECT_EQ(win.findChild<QWidget *>(QString::fromLatin1(p.name))->geometry(), p.resized) << p.name;

    // Shrunk below the containers' heights: the client box gets nothing, nothing is forced bigger.
    win.resize(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(win.size(), QSize(200, 150));
    EXPECT_EQ(win.GroupBox2->height(), 0);
}

TEST_F(CargafotoTest, LaterBoxesLieOnTopOfEarlierOnes)
{
    Tfcargafoto &win = shown();
    win.Panel5->show();
    win.GrEncontrados->show();
    win.GroupBox3->show();
    // (200, 120) lies inside GroupBox1 (y 57 to 162), Panel5 (y 100 to 141), GrEncontrados and
    // GroupBox3 (y 24 to 265). (200, 260) lies in Panel1 (y 252 to 304) and in both result boxes.
    const QPoint overAll(200, 120); // over GroupBox1, the banner and both result boxes
    const QPoint overBar(200, 260); // the result boxes reach into the button bar
    // Walks up from the deepest child at the point to the direct child of the window, so the
    // comparison is about stacking among top-level boxes.
    auto topAt = [&](QPoint p) {
        QWidget *hit = win.childAt(p);
        while (hit && hit->parentWidget() != &win)
            hit = hit->parentWidget();
        return hit;
    };
    EXPECT_EQ(topAt(overAll), win.GroupBox3);
    EXPECT_EQ(topAt(overBar), win.GroupBox3);
    win.GroupBox3->hide();
    EXPECT_EQ(topAt(overAll), win.GrEncontrados);
    EXPECT_EQ(topAt(overBar), win.GrEncontrados);
    win.GrEncontrados->hide();
    EXPECT_EQ(topAt(overAll), win.Panel5);
    // With both result boxes hidden, Panel5 covers the upper point, but it ends at y 141, so
    // Panel1 is what lies at the lower point.
    EXPECT_EQ(topAt(overBar), win.Panel1);
    win.Panel5->hide();
    EXPECT_EQ(topAt(overAll), win.GroupBox1);
}

TEST_F(CargafotoTest, BannerIsPaintedBeforeTheCallerGoesOn)
{
    Tfcargafoto &win = shown();
    QApplication::processEvents();
    // Counts paint events and returns false, so every paint still reaches the widget.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    win.Panel5->installEventFilter(&counter);
    win.Label2->installEventFilter(&counter);

    // No event loop runs between the banner and the work that follows it.
    win.showBanner(QStringLiteral("Conectando con la base de datos..."));
    EXPECT_TRUE(win.Panel5->isVisible());
    EXPECT_EQ(win.Panel5->caption(), QStringLiteral("Conectando con la base de datos..."));
    // At least two paints, on Panel5 and on Label2, happen inside showBanner itself, since no
    // event loop runs between the call and this check.
    EXPECT_GE(counter.paints, 2); // the banner and the rest of the window
    win.hideBanner();
    EXPECT_FALSE(win.Panel5->isVisible());
}

TEST_F(CargafotoTest, ListsAndProvidersAreBoundToTheDataModule)
{
    Tfcargafoto &win = window();
    struct Binding {
        TDataSetProvider *provider;
        SqlDataSet *dataSet;
        int options;
        TClientDataSet *client;
    };
    // Each provider must point at its data-module query or table and carry its options, with
    // poAllowCommandText only on three of them. Each client must use its provider and start
    // inactive.
    const Binding bindings[] = {
        {win.PRepcliente, fdm->QRepcliente, TDataSetProvider::poAllowCommandText, win.CRepcliente},
        {win.PArticulo, fdm->TArticulo, 0, win.CArticulo},
        {win.PNotadoc, fdm->QFotosart, 0, win.CNotadoc},
        {win.PConfiguracion, fdm->QConfiguracion, TDataSetProvider::poAllowCommandText, win.CConfiguracion},
        {win.PBorrar, fdm->QBorrar, TDataSetProvider::poAllowCommandText, win.CBorrar},
        {win.PRepfaltante, fdm->QRepprove, 0, win.CRepfaltante},
    };
    for (const Binding &b : bindings) {
        const std::string name = b.provider->objectName().toStdString();
        EXPECT_EQ(b.provider->dataSet(), b.dataSet) << name;
        EXPECT_EQ(b.provider->options(), b.options) << name;
        EXPECT_EQ(b.client->provider(), b.provider) << name;
        EXPECT_FALSE(b.client->active()) << name;
    }

    ASSERT_EQ(win.CRepcliente->fields().size(), 2u);
    EXPECT_EQ(win.CRepcliente->fields()[0].displayLabel, QStringLiteral("Código"));
    EXPECT_EQ(win.CRepcliente->fields()[1].displayLabel, QStringLiteral("Descripción"));
    // Both CRepcliente fields are required, and the description holds 60 characters.
    EXPECT_TRUE(win.CRepcliente->fields()[0].required && win.CRepcliente->fields()[1].required);
    EXPECT_EQ(win.CRepcliente->fields()[1].size, 60);
    ASSERT_EQ(win.CEncontrados->fields().size(), 3u);
    EXPECT_EQ(win.CEncontrados->fields()[1].displayLabel, QStringLiteral("Encontrado"));
    EXPECT_EQ(win.CEncontrados->fields()[2].type, FieldType::Integer);
    EXPECT_EQ(win.DBGridEh1->dataSet(), win.CEncontrados);
    EXPECT_EQ(win.DBGridEh2->dataSet(), win.CRepcliente);
    // Only the missing-list grid allows copy and select-all. The found-list grid allows no edit
    // actions.
    EXPECT_EQ(win.DBGridEh2->editActions(), TDBGridEh::geaCopyEh | TDBGridEh::geaSelectAllEh);
    EXPECT_EQ(win.DBGridEh1->editActions(), 0);
    EXPECT_EQ(win.DBGridEh2->font().family(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(win.DBGridEh1->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(win.DBGridEh2->titleFont().family(), QStringLiteral("MS Sans Serif"));
}

TEST_F(CargafotoTest, OnlyTheMissingListOpensThePopupMenu)
{
    Tfcargafoto &win = shown();
    QStringList items;
    for (QAction *a : win.PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
    EXPECT_EQ(items, QStringList({QStringLiteral("ppmCopy=&Copiar"), QStringLiteral("ppmSelectAll=Se&lecccionar todo"),
                                  QStringLiteral("-"), QStringLiteral("ppmPreview=&Imprimir"),
                                  QStringLiteral("ppmSaveSelection=&Guardar selección")}));

    win.GrEncontrados->show();
    QContextMenuEvent onFound(QContextMenuEvent::Mouse, QPoint(20, 20));
    QApplication::sendEvent(win.DBGridEh1->viewport(), &onFound);
    // A context menu on the found-list grid does not open PopupMenu1.
    EXPECT_FALSE(win.PopupMenu1->isVisible());

    win.GroupBox3->show();
    QContextMenuEvent onMissing(QContextMenuEvent::Mouse, QPoint(20, 20));
    QApplication::sendEvent(win.DBGridEh2->viewport(), &onMissing);
    EXPECT_TRUE(win.PopupMenu1->isVisible());
    win.PopupMenu1->hide();

    // The menu key over the focused list.
    win.DBGridEh2->setFocus();
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(5, 5));
    // A keyboard-reason event sent to the grid itself, not to its viewport, also opens the menu.
    QApplication::sendEvent(win.DBGridEh2, &byKey);
    EXPECT_TRUE(win.PopupMenu1->isVisible());
    win.PopupMenu1->hide();

    // Its items reach their handlers.
    win.ppmPreview->trigger();
    win.ppmCopy->trigger();
    // calls records handler names in the order they ran, so each triggered item reached its
    // handler.
    EXPECT_EQ(calls, (std::vector<std::string>{"ppmPreviewClick", "ppmCopyClick"}));
}
