#pragma once
// A list grid over the missing-picture list's shape, shown in a window beside an input field.
#include "fake_provider.h"
#include "platform/list_grid.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The missing-picture list's shape, with a third field that has no grid column.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider.packet.columns = {textColumn("ARTI_COD", 15), textColumn("ARTI_DES", 60),
                                   {"TIPO", FieldType::Integer, 0, 0, 0}};
        // Load order: B2, A1 (manzana), C3, A1 (banana), D4 (no description).
        provider.packet.rows = {{QString("B2"), QString("pera"), 1},  {QString("A1"), QString("manzana"), 2},
                                {QString("C3"), QString("pera"), 3},  {QString("A1"), QString("banana"), 4},
                                {QString("D4"), QVariant(), 5}};
        ds.addField({"ARTI_COD", FieldType::String, 15, true, QStringLiteral("Código")});
        ds.addField({"ARTI_DES", FieldType::String, 60, false, QStringLiteral("Descripción")});
        ds.addField({"TIPO", FieldType::Integer, 0, false, {}});
        ds.setProvider(&provider);
        ds.open();

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        grid = new TDBGridEh(window.get());
        grid->setObjectName("DBGridEh2");
        grid->setDataSet(&ds);
        grid->setColumns({{"ARTI_COD", 71}, {"ARTI_DES"}});
        layout->addWidget(other);
        layout->addWidget(grid);
        window->resize(900, 300); // room for both columns: no horizontal scrolling
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid->setFocus();
    }

    void TearDown() override { messages::setInterceptor(nullptr); }

    QHeaderView *titles() { return grid->horizontalHeader(); }

    void clickTitle(int field, Qt::KeyboardModifiers mods = {})
    {
        // Alternate the spot so that two clicks in a row are no double click.
        const int x = titles()->sectionViewportPosition(field) + (++clicks % 2 ? 10 : 40);
        const QPoint at(x, titles()->height() / 2);
        QTest::mouseClick(titles()->viewport(), Qt::LeftButton, mods, at);
    }

    void clickCell(int shownRow, int field, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = grid->visualRect(grid->model()->index(shownRow, field)).center();
        QTest::mouseClick(grid->viewport(), button, {}, at);
    }

    // Each shown row as "code/description".
    QStringList shownRows() const
    {
        QStringList out;
        const int code = 0, des = 1; // shown columns while nothing is moved
        for (int r = 0; r < grid->shownRowCount(); ++r)
            out << grid->cellText(r, code) + "/" + grid->cellText(r, des);
        return out;
    }

    QString markers() const
    {
        QStringList out;
        for (const auto &m : grid->sortMarkers())
            out << m.fieldName + (m.order == Qt::AscendingOrder ? "+" : "-");
        return out.join(' ');
    }

    FakeProvider provider;
    TClientDataSet ds{"CRepcliente"};
    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
    TDBGridEh *grid = nullptr;
    int clicks = 0;
};
