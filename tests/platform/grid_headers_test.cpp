// What a list grid's title row draws: a title too long for its column ends in an ellipsis.
#include "grid_fixture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>

namespace {

// A paint device that keeps the texts drawn on it and draws nothing.
class TextRecorder : public QPaintDevice {
public:
    QStringList texts;

    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 1000;
        case PdmHeight: return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList &texts) : QPaintEngine(AllFeatures), texts_(texts) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawPath(const QPainterPath &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts_ << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList &texts_;
    };
    mutable Engine engine_{texts};
};

// The texts the title row draws, left to right.
QStringList drawnTitles(QHeaderView *titles)
{
    TextRecorder recorder;
    titles->viewport()->render(&recorder);
    return recorder.texts;
}

} // namespace

TEST_F(GridFixture, ATitleTooLongForItsColumnEndsInAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    // Wide enough: the titles as they stand.
    EXPECT_EQ(drawnTitles(titles()), (QStringList{"Código", "Descripción"}));

    const int wholeTitle = titles()->sectionSizeHint(1);

    // Each title in a column narrower than it: cut, and ending in the ellipsis; with a sort marker
    // on it too, whose arrow takes room of its own.
    for (bool marked : {false, true}) {
        if (marked) {
            titles()->resizeSection(0, 71);
            titles()->resizeSection(1, 120);
            clickTitle(0);
            clickTitle(1);
            ASSERT_EQ(markers(), "ARTI_COD+ ARTI_DES+");
        }
        for (int width : {40, 30}) {
            titles()->resizeSection(0, width);
            titles()->resizeSection(1, width + 10);
            const QStringList drawn = drawnTitles(titles());
            ASSERT_EQ(drawn.size(), 2) << width;
            for (int i = 0; i < 2; ++i) {
                const QString full = i == 0 ? "Código" : "Descripción";
                const QString shown = drawn[i];
                EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString() << " at " << width << (marked ? ", marked" : "");
                EXPECT_TRUE(full.startsWith(shown.chopped(1))) << shown.toStdString();
                // What is drawn fits the column.
                EXPECT_LE(titles()->fontMetrics().horizontalAdvance(shown), titles()->sectionSize(i))
                    << shown.toStdString();
            }
            // Only the drawing is cut: sizing a column to its contents still takes the whole title.
            EXPECT_EQ(titles()->sectionSizeHint(1), wholeTitle) << width;
        }
    }
}
