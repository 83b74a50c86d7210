#pragma once
// The window's own widget looks: edge-aligned children (top, bottom, the rest) over absolute ones,
// bevelled panels, etched group boxes, and edit and list boxes drawn with a flat single line.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMargins>
#include <vector>

// Children aligned to an edge of their container, each keeping the extent (height) it was given;
// the client child takes what is left. Children not added here keep their own geometry.
class AlignLayout : public QLayout {
public:
    enum Align { alTop, alBottom, alClient };
    // inset: the container's border, measured from its outer rectangle.
    AlignLayout(QWidget *container, QMargins inset);
    ~AlignLayout() override;

    void addAligned(QWidget *widget, Align align);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        Align align;
        int extent;
    };
    std::vector<Entry> entries_;
    QMargins inset_;
};

class BevelPanel : public QFrame {
    Q_OBJECT
public:
    enum Bevel { bvNone, bvLowered, bvRaised };
    explicit BevelPanel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    void setBevelInner(Bevel bevel) { inner_ = bevel; update(); }
    Bevel bevelInner() const { return inner_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    Bevel inner_ = bvNone; // the outer bevel is always raised
};

// Etched frame whose top line runs through the middle of the title, the title at the left; opaque.
class FramedBox : public QGroupBox {
    Q_OBJECT
public:
    FramedBox(const QString &title, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A single flat line instead of the sunken edit frame.
class FlatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FlatEdit(QWidget *parent);
    // Shows every character as this one.
    void setPasswordCharacter(QChar c);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A drop-down that takes the focus by click or key only; a wheel turn over it while another control
// has the focus changes nothing and takes no focus (leaving the company field would connect).
class DropDown : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget *parent);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

class FlatCombo : public DropDown {
    Q_OBJECT
public:
    explicit FlatCombo(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
