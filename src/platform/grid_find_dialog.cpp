/*
 * Builds a find dialog for a list grid, with a text box, a column list, a match-kind list, a case
 * check box and a default "find next" button wired to findNext. prepare refills the column list
 * from the grid's shown columns and must run before each showing so the list matches the current
 * layout. findNext passes the text, the shown-column index, the match kind and the case flag to
 * the grid's own findNext, and shows a message when the grid finds nothing.
 */
#include "platform/grid_find_dialog.h"

#include "platform/list_grid.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GridFindDialog::GridFindDialog(TDBGridEh *grid) : QDialog(grid), grid_(grid)
{
    setWindowTitle(QStringLiteral("Buscar"));
    setObjectName(QStringLiteral("findDialog"));
    text_ = new QLineEdit(this);
    column_ = new QComboBox(this);
    match_ = new QComboBox(this);
    // findNext casts the current index straight to TDBGridEh::FindMatch, so these items must stay
    // in that enum's order: Anywhere, WholeCell, StartOfCell.
    match_->addItems({QStringLiteral("Cualquier parte del campo"), QStringLiteral("Todo el campo"),
                      QStringLiteral("Inicio del campo")});
    case_ = new QCheckBox(QStringLiteral("Distinguir mayúsculas y minúsculas"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Texto a buscar:"), text_);
    form->addRow(QStringLiteral("Buscar en:"), column_);
    form->addRow(QStringLiteral("Coincidencia:"), match_);
    form->addRow(case_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *find = buttons->addButton(QStringLiteral("Buscar siguiente"), QDialogButtonBox::ActionRole);
    find->setDefault(true);
    buttons->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    connect(find, &QPushButton::clicked, this, &GridFindDialog::findNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void GridFindDialog::prepare()
{
    column_->clear();
    for (int c = 0; c < grid_->shownColumnCount(); ++c)
        column_->addItem(grid_->columnTitle(c));
    // currentShownColumn gives -1 when no cell is current or its column is hidden, and max turns
    // that into the first column.
    column_->setCurrentIndex(std::max(0, grid_->currentShownColumn()));
    text_->selectAll();
    text_->setFocus();
}

bool GridFindDialog::findNext()
{
    // An empty text returns false without a message and without moving the grid.
    if (text_->text().isEmpty())
        return false;
    const auto match = static_cast<TDBGridEh::FindMatch>(match_->currentIndex());
    if (grid_->findNext(text_->text(), column_->currentIndex(), match, case_->isChecked()))
        return true;
    messages::showMessage(QStringLiteral("No se encontró \"%1\".").arg(text_->text()));
    return false;
}
