// The visible controls of the window: their parents, places, captions, looks and states at start.
#include "platform/list_grid.h"
#include "window/cargafoto.h"
#include "window/cargafoto_widgets.h"
#include "window/glyphs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *l = named(new QLabel(text, parent), name);
    l->move(left, top);
    l->adjustSize();
    return l;
}

FlatEdit *flatEdit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *e = named(new FlatEdit(parent), name);
    e->setGeometry(geometry);
    return e;
}

QToolButton *barButton(QWidget *parent, const char *name, const QString &text, int left, const QPixmap &glyph)
{
    auto *b = named(new QToolButton(parent), name);
    b->setGeometry(left, 1, 65, 50);
    b->setText(text);
    b->setIcon(QIcon(glyph));
    b->setIconSize(glyph.size());
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(QFont(QStringLiteral("Arial Narrow"), 8));
    return b;
}

QGroupBox *groupBox(QWidget *parent, const char *name, const QString &title, const QRect &geometry)
{
    auto *g = named(new FramedBox(title, parent), name);
    g->setGeometry(geometry);
    return g;
}

// A list box: grid over the rest, navigator along the bottom, inside a group box's border.
void listBox(QGroupBox *box, TDBGridEh *grid, TDBNavigator *navigator)
{
    grid->setGeometry(2, 15, box->width() - 4, box->height() - 37);
    navigator->setGeometry(2, box->height() - 22, box->width() - 4, 20);
    auto *layout = new AlignLayout(box, QMargins(2, 15, 2, 2));
    layout->addAligned(grid, AlignLayout::alClient);
    layout->addAligned(navigator, AlignLayout::alBottom);
    box->hide();
}

} // namespace

void Tfcargafoto::buildControls()
{
    // Origin: server, user, password, company.
    GroupBox1 = groupBox(this, "GroupBox1", QStringLiteral("Origen:"), QRect(0, 57, 350, 105));
    Label5 = label(GroupBox1, "Label5", QStringLiteral("Servidor : "), 16, 16);
    Label8 = label(GroupBox1, "Label8", QStringLiteral("Usuario : "), 16, 40);
    Label9 = label(GroupBox1, "Label9", QStringLiteral("Clave : "), 17, 64);
    Label6 = label(GroupBox1, "Label6", QStringLiteral("Compañía:"), 17, 88);
    Servidor = named(new FlatCombo(GroupBox1), "Servidor");
    Servidor->setGeometry(76, 8, 120, 21);
    Servidor->setEditable(false);
    Servidor->addItem(QStringLiteral("c:\\contavo"));
    Servidor->setCurrentIndex(0);
    Tusua = flatEdit(GroupBox1, "Tusua", QRect(76, 32, 97, 21));
    auto *password = flatEdit(GroupBox1, "TClave", QRect(76, 56, 97, 21));
    password->setPasswordCharacter(QLatin1Char('*'));
    TClave = password;
    Cia = flatEdit(GroupBox1, "Cia", QRect(76, 80, 45, 21));

    // Button bar.
    Panel1 = named(new BevelPanel(this), "Panel1");
    Panel1->setGeometry(0, 252, 350, 52);
    SpeedButton2 = barButton(Panel1, "SpeedButton2", QStringLiteral("Esc: Cancelar"), 250, glyphs::cancel());
    SpeedButton3 = barButton(Panel1, "SpeedButton3", QStringLiteral("F2: Asignar"), 40, glyphs::assign());
    SpeedButton3->setEnabled(false);
    SpeedButton4 = barButton(Panel1, "SpeedButton4", QStringLiteral("F8: Faltantes"), 145, glyphs::missing());
    SpeedButton4->setEnabled(false);

    // Parameters: file type and folder.
    GroupBox2 = groupBox(this, "GroupBox2", QStringLiteral("Parámetros "), QRect(0, 162, 350, 90));
    Label12 = label(GroupBox2, "Label12", QStringLiteral("Tpo Archivo:"), 22, 23);
    Label11 = label(GroupBox2, "Label11", QStringLiteral("Directorio:"), 22, 47);
    SpeedButton1 = named(new QToolButton(GroupBox2), "SpeedButton1");
    SpeedButton1->setGeometry(325, 40, 20, 20);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Dir = flatEdit(GroupBox2, "Dir", QRect(88, 40, 233, 21));
    LDoc = named(new DropDown(GroupBox2), "LDoc");
    LDoc->setGeometry(88, 16, 100, 21);
    LDoc->setEditable(true);
    // The type is compared letter case included: the default completer would turn a typed "JPG"
    // into the entry "jpg" when editing ends, and complete a typed prefix to an entry.
    LDoc->setCompleter(nullptr);
    LDoc->setInsertPolicy(QComboBox::NoInsert); // typing a type adds no entry
    LDoc->addItems({QStringLiteral("jpg"), QStringLiteral("bmp")});
    LDoc->setCurrentIndex(-1);
    LDoc->setEditText(QString());

    // Description.
    Panel2 = named(new BevelPanel(this), "Panel2");
    Panel2->setGeometry(0, 0, 350, 57);
    Label2 = named(new QLabel(Panel2), "Label2");
    Label2->setGeometry(16, 6, 333, 49);
    Label2->setWordWrap(true);
    // This face is a little wider than the one the text was laid out for: keep it to three lines.
    QFont narrower = Label2->font();
    narrower.setStretch(94);
    Label2->setFont(narrower);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setText(QStringLiteral(
        "Este programa recorre una carpeta en DD y busca archivos de imágenes en los que parte del "
        "nombre coincida con códigos de artículos y si los encuentra asigna la imagen al artículo "
        "correspondiente."));

    // Wait banner over the middle of the origin fields.
    Panel5 = named(new BevelPanel(this), "Panel5");
    Panel5->setGeometry(8, 100, 337, 41);
    Panel5->setBevelInner(BevelPanel::bvLowered);
    Panel5->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    QPalette navy = Panel5->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Panel5->setPalette(navy);
    Panel5->setCaption(QStringLiteral("Generando informe. espere un momento..."));
    Panel5->hide();

    // Result boxes, later ones on top.
    GrEncontrados = groupBox(this, "GrEncontrados", QStringLiteral("Documentos encontrados"), QRect(136, 24, 169, 241));
    DBGridEh1 = named(new TDBGridEh(GrEncontrados), "DBGridEh1");
    DBNavigator1 = named(new TDBNavigator(GrEncontrados), "DBNavigator1");
    listBox(GrEncontrados, DBGridEh1, DBNavigator1);
    GroupBox3 = groupBox(this, "GroupBox3", QStringLiteral("Artículos sin imagen"), QRect(16, 24, 321, 241));
    DBGridEh2 = named(new TDBGridEh(GroupBox3), "DBGridEh2");
    DBNavigator2 = named(new TDBNavigator(GroupBox3), "DBNavigator2");
    listBox(GroupBox3, DBGridEh2, DBNavigator2);
    DBGridEh2->setFont(QFont(QStringLiteral("Arial Narrow"), 8));
    // Both grids title their columns in the window's font.
    for (TDBGridEh *grid : {DBGridEh1, DBGridEh2})
        grid->setTitleFont(font());

    // The four aligned containers follow the window; the others keep their place.
    auto *layout = new AlignLayout(this, QMargins());
    layout->addAligned(Panel2, AlignLayout::alTop);
    layout->addAligned(GroupBox1, AlignLayout::alTop);
    layout->addAligned(Panel1, AlignLayout::alBottom);
    layout->addAligned(GroupBox2, AlignLayout::alClient);

    // Tab order: origin fields, parameter fields, then the lists.
    QWidget::setTabOrder(Servidor, Tusua);
    QWidget::setTabOrder(Tusua, TClave);
    QWidget::setTabOrder(TClave, Cia);
    QWidget::setTabOrder(Cia, LDoc);
    QWidget::setTabOrder(LDoc, Dir);
    QWidget::setTabOrder(Dir, DBGridEh1);
    QWidget::setTabOrder(DBGridEh1, DBGridEh2);
}
