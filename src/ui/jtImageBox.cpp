/*
 * Lays out a horizontal strip of photos inside a scroll area. Each TjtPhoto owns four widgets
 * placed on the box's canvas (a raised frame, a selection rectangle, a scaled image and a cream
 * caption) and re-places them whenever its left, top, width, height or picture changes. Presses on
 * a photo's rectangle or image become the photo's signals, which the box turns into selection and
 * the item menu. Presses that reach bare canvas clear the selection and open the background menu.
 * AddImage creates hidden photos; Arrange must then place and show them, and UpdateExtent sizes
 * the canvas so the scroll area can reach them.
 */
#include "jtImageBox.h"

#include "jtCtrls.h"
#include "jtPopupMenu.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <array>
#include <functional>
#include <utility>

namespace {

// The frame and the caption take presses without acting on them, as the box may act only on
// presses outside every photo.
class InertFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Accepting keeps the press from reaching the canvas behind, which would clear the selection
    // or open the background menu.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

class InertLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

// The global position is what the box places its pop-up menus at.
void RaisePress(TjtPhoto* photo, QMouseEvent* event) {
    event->accept();
    Q_EMIT photo->OnMouseDown(event->button(), event->globalPosition().toPoint());
}

// A double click first counts as a press, so it still selects the photo; only the left button also
// reports a double click.
void RaiseDoubleClick(TjtPhoto* photo, QMouseEvent* event) {
    RaisePress(photo, event);
    if (event->button() == Qt::LeftButton) Q_EMIT photo->OnDblClick();
}

// The silver rectangle, filled with the selection colour while its photo is selected.
class SelectionShape : public QWidget {
public:
    SelectionShape(TjtPhoto* photo, QWidget* parent) : QWidget(parent), m_photo(photo) {}

    bool Filled() const { return m_filled; }
    void SetFilled(bool filled) {
        m_filled = filled;
        update();
    }

protected:
    // The outline is drawn one pixel inside on the right and bottom, since drawRect with a
    // one-pixel pen covers one pixel past the rectangle's width and height.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_filled)
            painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
        painter.setPen(clSilver);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override { RaisePress(m_photo, event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { RaiseDoubleClick(m_photo, event); }

private:
    TjtPhoto* m_photo;
    bool m_filled = false;
};

class PhotoImage : public QLabel {
public:
    PhotoImage(TjtPhoto* photo, QWidget* parent) : QLabel(parent), m_photo(photo) {
        setScaledContents(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { RaisePress(m_photo, event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { RaiseDoubleClick(m_photo, event); }
    // A click is reported only when the left button is released over the image, so a press that is
    // dragged off before release does not count.
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Q_EMIT m_photo->OnClick();
    }

private:
    TjtPhoto* m_photo;
};

class ImageCanvas : public QWidget {
public:
    using Pressed = std::function<void(Qt::MouseButton, const QPoint&)>;
    ImageCanvas(Pressed pressed, QWidget* parent)
        : QWidget(parent), m_pressed(std::move(pressed)) {}

protected:
    // Only presses that no photo part accepted arrive here.
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        m_pressed(event->button(), event->globalPosition().toPoint());
    }

private:
    Pressed m_pressed;
};

} // namespace

// The parts are children of the canvas, not of the photo, so the photo's own QObject parent (the
// box) does not place or delete them.
TjtPhoto::TjtPhoto(TjtImageBox* box)
    : QObject(box), m_parent(box->Canvas()), m_frame(new InertFrame(m_parent)),
      m_selection(new SelectionShape(this, m_parent)), m_image(new PhotoImage(this, m_parent)),
      m_caption(new InertLabel(m_parent)) {
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_caption->setAutoFillBackground(true);
    QPalette cream = m_caption->palette();
    cream.setColor(QPalette::Window, clCream);
    m_caption->setPalette(cream);
    Place();
    SetVisible(true);
}

// The parts must be deleted by hand because the canvas, not the photo, is their parent.
TjtPhoto::~TjtPhoto() {
    delete m_caption;
    delete m_image;
    delete m_selection;
    delete m_frame;
}

// The picture fits an inner area 8 pixels in from each side, along the side whose rounded ratio is
// larger. For example, a 400x200 picture in a 116x116 frame gives an inner area of 100x100;
// qRound(4.0)=4 > qRound(2.0)=2, so the result is 100x50. A size of zero or less gives an empty
// size.
QSize TjtPhoto::FitPicture(const QSize& picture, const QSize& frame) {
    const int pw = picture.width(), ph = picture.height();
    const int innerW = frame.width() - 16, innerH = frame.height() - 16;
    if (pw <= 0 || ph <= 0 || innerW <= 0 || innerH <= 0) return {};
    if (qRound(double(pw) / innerW) > qRound(double(ph) / innerH))
        return {innerW, qRound(double(ph) * innerW / pw)};
    return {qRound(double(pw) * innerH / ph), innerH};
}

// The kept picture is shrunk to at most KeptSide per side and only sets the shown size; the label
// scales whatever pixmap it holds to that size.
void TjtPhoto::SetPicture(const QImage& picture) {
    const bool large = picture.width() > KeptSide || picture.height() > KeptSide;
    m_picture = large ? picture.scaled(KeptSide, KeptSide, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation)
                      : picture;
    m_image->setPixmap(QPixmap::fromImage(picture));
    Place();
}

// For example, x=10, y=10, w=100, h=120: the rectangle is at 11,11 with size 98x118, the caption
// at 11,128 with size 99x17, and the image centred with at least 2 pixels of margin.
void TjtPhoto::Place() {
    const int x = m_left, y = m_top, w = m_width, h = m_height;
    m_frame->setGeometry(x, y, w, h);
    m_selection->setGeometry(x + 1, y + 1, w - 2, h - 2);
    // The caption overlaps the rectangle's bottom edge by one pixel.
    m_caption->setGeometry(x + 1, y + 1 + (h - 2) - 1, (w - 2) + 1, 17);
    const QSize shown = FitPicture(m_picture.size(), QSize(w, h));
    m_image->setGeometry(x + std::max(2, (w - shown.width()) / 2),
                         y + std::max(2, (h - shown.height()) / 2), shown.width(), shown.height());
}

void TjtPhoto::SetLeft(int left) {
    m_left = left;
    Place();
}

void TjtPhoto::SetTop(int top) {
    m_top = top;
    Place();
}

void TjtPhoto::SetWidth(int width) {
    m_width = width;
    Place();
}

void TjtPhoto::SetHeight(int height) {
    m_height = height;
    Place();
}

QString TjtPhoto::Caption() const {
    return m_caption->text();
}

void TjtPhoto::SetCaption(const QString& caption) {
    m_caption->setText(caption);
}

bool TjtPhoto::Selected() const {
    return static_cast<SelectionShape*>(m_selection)->Filled();
}

void TjtPhoto::SetSelected(bool selected) {
    static_cast<SelectionShape*>(m_selection)->SetFilled(selected);
}

std::array<QWidget*, 4> TjtPhoto::Parts() const {
    return {m_frame, m_selection, m_image, m_caption};
}

void TjtPhoto::SetVisible(bool visible) {
    m_visible = visible;
    for (QWidget* part : Parts())
        part->setVisible(visible);
}

// setParent hides a widget, so the remembered visibility is applied again.
void TjtPhoto::SetParent(QWidget* parent) {
    m_parent = parent;
    for (QWidget* part : Parts()) {
        part->setParent(parent);
        part->setVisible(m_visible);
    }
}

TjtImageBox::TjtImageBox(QWidget* parent)
    : QScrollArea(parent),
      m_canvas(new ImageCanvas(
          [this](Qt::MouseButton b, const QPoint& p) { CanvasMouseDown(b, p); }, this)),
      m_itemMenu(new TjtPopupMenu(this)), m_backgroundMenu(new TjtPopupMenu(this)) {
    setWidget(m_canvas);
    setWidgetResizable(true);
    horizontalScrollBar()->setTracking(true);
}

// Emptying the list before deleting means the destroyed handlers' removeOne calls find nothing
// while the photos are being deleted.
TjtImageBox::~TjtImageBox() {
    // The photos remove their parts, which live on the canvas.
    qDeleteAll(std::exchange(m_photos, {}));
}

TjtPhoto* TjtImageBox::AddImage(const QImage& picture, const QString& caption, int id,
                                const QString& ext) {
    auto* photo = new TjtPhoto(this);
    photo->SetPicture(picture);
    photo->SetCaption(caption);
    photo->SetExt(ext);
    photo->SetTag(id);
    connect(photo, &TjtPhoto::OnMouseDown, this,
            [this, photo](Qt::MouseButton b, const QPoint& p) { PhotoMouseDown(photo, b, p); });
    connect(photo, &TjtPhoto::OnDblClick, this, [this, photo] { Q_EMIT OnPhotoDblClick(photo); });
    // A photo deleted elsewhere leaves the list through this.
    connect(photo, &QObject::destroyed, this, [this, photo] { m_photos.removeOne(photo); });
    // A new photo stays hidden until Arrange places it.
    photo->SetVisible(false);
    m_photos.append(photo);
    return photo;
}

// The photos are placed 10 pixels from the top in list order, with a 20-pixel gap between them.
// For example, widths 100 and 80 give lefts of 10 and 130.
void TjtImageBox::Arrange() {
    int left = 10;
    for (TjtPhoto* photo : std::as_const(m_photos)) {
        photo->SetLeft(left);
        photo->SetTop(10);
        left = photo->Left() + photo->Width() + 20;
    }
    for (TjtPhoto* photo : std::as_const(m_photos))
        photo->SetVisible(true);
    UpdateExtent();
}

// The caption hangs below the frame, so both are united. With the frame at 10,10 and size 100x120,
// the caption ends at 144, which gives a minimum canvas size of 110x145. Only visible photos that
// are still on the canvas count.
void TjtImageBox::UpdateExtent() {
    QRect extent;
    for (const TjtPhoto* photo : std::as_const(m_photos))
        if (photo->Visible() && photo->Parent() == m_canvas)
            extent |= photo->Frame()->geometry() | photo->CaptionLabel()->geometry();
    m_canvas->setMinimumSize(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
}

// The selected photo, if any, is gone, so listeners are told.
void TjtImageBox::ClearImages() {
    qDeleteAll(std::exchange(m_photos, {}));
    UpdateExtent();
    Q_EMIT OnSelectChange();
}

// Returns the first selected photo in list order, or null.
TjtPhoto* TjtImageBox::SelectedPhoto() const {
    for (TjtPhoto* photo : m_photos)
        if (photo->Selected()) return photo;
    return nullptr;
}

void TjtImageBox::SetAllSelected(bool selected) {
    for (TjtPhoto* photo : std::as_const(m_photos))
        photo->SetSelected(selected);
}

// The signal fires only when the selection actually moves. A right press also selects the photo
// before the item menu opens, offset from the pointer.
void TjtImageBox::PhotoMouseDown(TjtPhoto* photo, Qt::MouseButton button, const QPoint& globalPos) {
    if (!photo->Selected()) {
        SetAllSelected(false);
        photo->SetSelected(true);
        Q_EMIT OnSelectChange();
    }
    if (button == Qt::RightButton) m_itemMenu->popup(globalPos + QPoint(10, 15));
}

// A right press keeps the selection and opens the background menu at the pointer. OnSelectChange
// is emitted for any button, even when nothing changed.
void TjtImageBox::CanvasMouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::LeftButton) SetAllSelected(false);
    Q_EMIT OnSelectChange();
    if (button == Qt::RightButton) m_backgroundMenu->popup(globalPos);
}
