#include "ui/widgets/list_view/group_bar.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTableView>

#include "ui/widgets/list_view/vs_flex_group.h"

namespace qm::ui {

namespace {

const QColor kBarBackground(0xA0, 0xA0, 0xA0);

}  // namespace

GroupBar::GroupBar(VsFlexGroup& owner)
    : QWidget(&owner), owner_(owner), hint_(new QLabel(this)), slider_(new QSlider(this)) {
    setAcceptDrops(true);
    setAutoFillBackground(false);
    hint_->setText(QString::fromUtf8(
        "Faites glisser ici l'en-tête d'une colonne pour regrouper par cette colonne."));
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = hint_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    hint_->setPalette(palette);
    hint_->move(owner_.twips(180), owner_.twips(180));
    hint_->adjustSize();

    slider_->setOrientation(Qt::Horizontal);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    slider_->setPageStep(1);
    slider_->resize(owner_.twips(1500), owner_.twips(400));
    slider_->hide();
    connect(slider_, &QSlider::valueChanged, this, [this](int depth) {
        owner_.setOutlineDepth(depth);
        slider_->setToolTip(owner_.list().outlineToolTip());
    });
}

QString GroupBar::mimeType() {
    return QStringLiteral("application/x-quilmera-list-column");
}

QMimeData* GroupBar::headerDrag(int section, int grabX) {
    auto* mime = new QMimeData;
    mime->setData(mimeType(),
                  QByteArray("h:") + QByteArray::number(section) + ':' + QByteArray::number(grabX));
    return mime;
}

QMimeData* GroupBar::levelDrag(int level, int grabX) {
    auto* mime = new QMimeData;
    mime->setData(mimeType(),
                  QByteArray("l:") + QByteArray::number(level) + ':' + QByteArray::number(grabX));
    return mime;
}

GroupBar::Dragged GroupBar::dragged(const QMimeData* mime) {
    Dragged d;
    if (!mime || !mime->hasFormat(mimeType()))
        return d;
    const QList<QByteArray> parts = mime->data(mimeType()).split(':');
    if (parts.size() != 3 || (parts[0] != "h" && parts[0] != "l"))
        return d;
    bool okValue = false, okGrab = false;
    d.value = parts[1].toInt(&okValue);
    d.grabX = parts[2].toInt(&okGrab);
    if (okValue && okGrab)
        d.kind = parts[0][0];
    return d;
}

// ----- geometry

int GroupBar::headerHeight() const {
    return owner_.FlexGrid()->horizontalHeader()->height();
}

int GroupBar::barHeight() const {
    const int rh = headerHeight();
    const int n = owner_.list().levelCount();
    return 2 * rh + (n >= 2 ? (n - 1) * rh / 2 : 0);
}

int GroupBar::buttonWidth(const QString& caption) const {
    return fontMetrics().horizontalAdvance(caption) + 2 * headerHeight();
}

QRect GroupBar::buttonRect(int level) const {
    const QStringList& levels = owner_.list().levels();
    if (level < 0 || level >= levels.size())
        return {};
    const int rh = headerHeight();
    int x = rh / 2;
    for (int i = 0; i < level; ++i) x += buttonWidth(levels[i]) + rh / 3;
    const int y = rh / 2 + level * rh / 2;
    return QRect(x, y, buttonWidth(levels[level]), qRound(rh * 1.1));
}

int GroupBar::levelAt(const QPoint& pos) const {
    for (int level = owner_.list().levelCount() - 1; level >= 0; --level)
        if (buttonRect(level).contains(pos))
            return level;
    return -1;
}

int GroupBar::levelForLeft(int left, int ignoredLevel) const {
    // Levels are ordered by their buttons' left edges; a new one goes after equal ones.
    int at = 0;
    for (int level = 0; level < owner_.list().levelCount(); ++level)
        if (level != ignoredLevel && buttonRect(level).left() <= left)
            ++at;
    return at;
}

void GroupBar::relayout() {
    setFixedHeight(barHeight());
    const int n = owner_.list().levelCount();
    hint_->setVisible(n == 0);
    {
        const QSignalBlocker block(slider_);
        slider_->setRange(0, n);
        slider_->setValue(owner_.list().outlineDepth());
    }
    slider_->setVisible(n > 0);
    slider_->setToolTip(owner_.list().outlineToolTip());
    placeSlider();
    update();
}

void GroupBar::placeSlider() {
    const int left = std::max(0, width() - slider_->width() - owner_.twips(180));
    const int top = std::max(0, (height() - slider_->height()) / 2);
    slider_->move(left, top);
}

void GroupBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSlider();
}

// ----- painting

QPixmap GroupBar::buttonPixmap(const QString& caption) const {
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(buttonWidth(caption), qRound(headerHeight() * 1.1)) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintButton(painter, QRect(QPoint(0, 0), pixmap.deviceIndependentSize().toSize()), caption, -1);
    return pixmap;
}

// sortState: -1 none drawn, 0 ascending or unsorted (apex down), 1 descending (apex up).
void GroupBar::paintButton(QPainter& painter, const QRect& rect, const QString& caption,
                           int sortState) const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect;
    option.state |= QStyle::State_Raised | QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const int space = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(rect.adjusted(space, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (sortState < 0)
        return;

    // The level's order: a small triangle on the right, apex up for a descending level.
    const double h = rect.height(), w = rect.width(), f = h / 3;
    const double yb = sortState == 1 ? (h + f) / 2 : (h - f) / 2;
    const double ya = sortState == 1 ? yb - f : yb + f;
    QPainterPath triangle;
    triangle.moveTo(rect.left() + w - f, rect.top() + yb);
    triangle.lineTo(rect.left() + w - 2 * f, rect.top() + yb);
    triangle.lineTo(rect.left() + w - 1.5 * f, rect.top() + ya);
    triangle.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(triangle, palette().color(QPalette::Mid));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawPath(triangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void GroupBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBarBackground);
    const GroupedList& list = owner_.list();
    const int n = list.levelCount();
    const int rh = headerHeight();
    painter.setPen(Qt::black);
    for (int level = 0; level < n; ++level) {
        const QRect r = buttonRect(level);
        if (level + 1 < n) {
            // Elbow from the next button's side up under this one.
            const QRect next = buttonRect(level + 1);
            const int x = next.left(), y = next.top();
            painter.drawLine(x, y + 2 * rh / 3, x - 2 * rh / 3, y + 2 * rh / 3);
            painter.drawLine(x - 2 * rh / 3, y + 2 * rh / 3, x - 2 * rh / 3, y + rh / 2 - 1);
        }
        const int column = list.columnIndex(list.levels()[level]);
        const int sortState =
            column >= 0 && list.sortOrder(column) == SortOrder::Descending ? 1 : 0;
        paintButton(painter, r, list.levels()[level], sortState);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// ----- mouse and drops

void GroupBar::mousePressEvent(QMouseEvent* event) {
    pressedLevel_ = -1;
    if (event->button() != Qt::LeftButton)
        return;
    pressPos_ = event->position().toPoint();
    pressedLevel_ = levelAt(pressPos_);
}

void GroupBar::mouseMoveEvent(QMouseEvent* event) {
    if (pressedLevel_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if ((pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int level = pressedLevel_;
    pressedLevel_ = -1;
    const QRect r = buttonRect(level);
    auto* drag = new QDrag(this);
    drag->setMimeData(levelDrag(level, pressPos_.x() - r.left()));
    drag->setPixmap(buttonPixmap(owner_.list().levels()[level]));
    drag->setHotSpot(pressPos_ - r.topLeft());
    drag->exec(Qt::MoveAction);
}

void GroupBar::mouseReleaseEvent(QMouseEvent* event) {
    const int level = pressedLevel_;
    pressedLevel_ = -1;
    if (level >= 0 && event->button() == Qt::LeftButton &&
        levelAt(event->position().toPoint()) == level)
        owner_.clickGroupButton(level);
}

void GroupBar::dragEnterEvent(QDragEnterEvent* event) {
    if (dragged(event->mimeData()).kind != 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupBar::dragMoveEvent(QDragMoveEvent* event) {
    if (dragged(event->mimeData()).kind != 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupBar::dropEvent(QDropEvent* event) {
    const Dragged d = dragged(event->mimeData());
    if (d.kind == 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int left = event->position().toPoint().x() - d.grabX;
    if (d.kind == 'h')
        owner_.dropHeaderOnBar(d.value, left);
    else
        owner_.dropGroupButtonOnBar(d.value, left);
}

}  // namespace qm::ui
