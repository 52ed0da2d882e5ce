#include "ui/widgets/panel_view/panel_delegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QValidator>

#include "ui/widgets/panel_view/panel_model.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::ui {

namespace {

constexpr int kArrowWidth = 18;
constexpr int kButtonWidth = 24;
constexpr int kPadding = 4;

// The colours of the house look: a pale blue band for groups, a warm one for pressed toggles.
const QColor kGroupTop(0xE4, 0xEC, 0xF7);
const QColor kGroupBottom(0xC9, 0xD8, 0xEE);
const QColor kGroupLine(0x9D, 0xB4, 0xD8);
const QColor kHeadingFill(0xEE, 0xF2, 0xF8);
const QColor kPressedToggle(0xFF, 0xD5, 0x8A);
const QColor kFieldLine(0xD0, 0xD7, 0xE2);

bool isHeadingType(int type) {
    return type == ItemType::Heading || type == ItemType::ClickableHeading ||
           type == ItemType::TitleLine;
}

bool isSeparatorType(int type) {
    return type == ItemType::Spacer || type == ItemType::Separator;
}

bool isPressedToggleType(int type) {
    return type == ItemType::ToggleButton || type == ItemType::OptionToggle;
}

bool isButtonType(int type) {
    return type == ItemType::Button || type == ItemType::SplitButton ||
           type == ItemType::DropDownMenu || type == ItemType::MenuCommand;
}

// Text typed through an input mask: an untouched field reads as its separators alone.
QString maskedText(const QLineEdit& edit) {
    if (edit.inputMask().isEmpty())
        return edit.text();
    QLineEdit blank;
    blank.setInputMask(edit.inputMask());
    return edit.text() == blank.text() ? QString() : edit.text();
}

// A NUL character matches nothing the database holds: it is refused as it is typed or pasted.
class NulRefusingValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.contains(QChar(0)) ? Invalid : Acceptable;
    }
};

// Characters a field of the item is made wide enough for; 0: the whole cell.
int fieldCharacters(const PanelItem& item) {
    const QString format = item.format();
    if (format == ItemFormat::ShortDate || item.dropDown() == DropDown::Date)
        return 12;
    if (item.dropDown() == DropDown::Month)
        return 10;
    if (format == ItemFormat::Currency)
        return 16;
    if (format == ItemFormat::Number)
        return 10;
    if (item.maxLength() > 0 && item.maxLength() <= 60)
        return qMax(6, item.maxLength() + 2);
    return 0;
}

QColor colourOf(const QString& value) {
    QString text = value.trimmed();
    bool ok = false;
    qint64 rgb = 0;
    if (text.startsWith("&H", Qt::CaseInsensitive)) {
        // Written as the old programs did: blue, green, red.
        const qint64 bgr = text.mid(2).remove('&').toLongLong(&ok, 16);
        rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    } else if (text.startsWith('#')) {
        rgb = text.mid(1).toLongLong(&ok, 16);
    } else {
        rgb = text.toLongLong(&ok);
    }
    return ok ? QColor(QRgb(rgb & 0xFFFFFF)) : QColor();
}

}  // namespace

PanelDelegate::PanelDelegate(PanelView* view) : QStyledItemDelegate(view), view_(view) {}

PanelItem* PanelDelegate::itemAt(const QModelIndex& index) const {
    const auto* model = qobject_cast<const PanelModel*>(index.model());
    return model ? model->itemAt(index) : nullptr;
}

QRect PanelDelegate::fieldRect(const QRect& cell, const PanelItem& item) {
    const int chars = fieldCharacters(item);
    if (chars == 0)
        return cell;
    const QFontMetrics fm(QApplication::font());
    int width = chars * fm.averageCharWidth() + 2 * kPadding;
    if (item.dropDown() != DropDown::None)
        width += kArrowWidth;
    if (item.itemType() == ItemType::TextWithButton)
        width += kButtonWidth;
    QRect field = cell;
    field.setWidth(qMin(cell.width(), width));
    return field;
}

QRect PanelDelegate::dropDownRect(const QRect& cell, const PanelItem& item) {
    if (!hasValueCell(item.itemType()) || item.dropDown() == DropDown::None)
        return {};
    const QRect field = fieldRect(cell, item);
    return QRect(field.right() - kArrowWidth + 1, field.top() + 1, kArrowWidth, field.height() - 2);
}

QRect PanelDelegate::buttonRect(const QRect& cell, const PanelItem& item) {
    if (item.itemType() != ItemType::TextWithButton)
        return {};
    const QRect field = fieldRect(cell, item);
    const QRect arrow = dropDownRect(cell, item);
    const int right = arrow.isNull() ? field.right() : arrow.left() - 1;
    return QRect(right - kButtonWidth + 1, field.top() + 1, kButtonWidth, field.height() - 2);
}

QRect PanelDelegate::textRect(const QRect& cell, const PanelItem& item) {
    QRect rect = fieldRect(cell, item);
    const QRect button = buttonRect(cell, item);
    const QRect arrow = dropDownRect(cell, item);
    if (!button.isNull())
        rect.setRight(button.left() - 1);
    else if (!arrow.isNull())
        rect.setRight(arrow.left() - 1);
    return rect;
}

void PanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    PanelItem* item = itemAt(index);
    if (!item) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();
    paintRowBackground(painter, opt, *item);
    if (index.column() == PanelModel::CaptionColumn)
        paintCaption(painter, opt, index, *item);
    else
        paintValue(painter, opt, index, *item);
    painter->restore();
}

void PanelDelegate::paintGroupBand(QPainter* painter, const QRect& rect) {
    QLinearGradient band(rect.topLeft(), rect.bottomLeft());
    band.setColorAt(0, kGroupTop);
    band.setColorAt(1, kGroupBottom);
    painter->fillRect(rect, band);
    painter->setPen(kGroupLine);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

void PanelDelegate::paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                       const PanelItem& item) const {
    const QRect& r = option.rect;
    const int type = item.itemType();
    const bool record = view_->viewStyle() == PanelView::ViewStyle::Record;
    if (record && type == ItemType::Group) {
        paintGroupBand(painter, r);
    } else if (record && isHeadingType(type)) {
        painter->fillRect(r, kHeadingFill);
    }
    const bool hovered = option.state & QStyle::State_MouseOver;
    // A bar has no current row to show, only the item under the mouse.
    const bool selected = record && (option.state & QStyle::State_Selected);
    if (selected) {
        painter->fillRect(r, option.palette.color(QPalette::Highlight));
    } else if (hovered && item.isEnabled()) {
        // The item's highlight colour is the one it lights up in under the mouse.
        QColor fill = item.highlightColour() != kDefaultColour
                          ? QColor(QRgb(item.highlightColour()))
                          : option.palette.color(QPalette::Highlight);
        fill.setAlpha(120);
        painter->fillRect(r, fill);
    }
    if (isPressedToggleType(type) && item.isChecked()) {
        painter->fillRect(r.adjusted(1, 1, -1, -1), kPressedToggle);
        painter->setPen(kPressedToggle.darker(140));
        painter->drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void PanelDelegate::paintCaption(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index, const PanelItem& item) const {
    const int type = item.itemType();
    QRect r = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    QStyle* style = view_->style();

    if (isSeparatorType(type)) {
        painter->setPen(option.palette.color(QPalette::Mid));
        const int y = r.center().y();
        painter->drawLine(r.left(), y, r.right(), y);
        return;
    }

    const QColor explicitColour = index.data(Qt::ForegroundRole).value<QColor>();
    QColor text = explicitColour.isValid() ? explicitColour : view_->defaultTextColour();
    if (!item.isEnabled())
        text = option.palette.color(QPalette::Disabled, QPalette::Text);

    if (isButtonType(type) && view_->viewStyle() == PanelView::ViewStyle::Record) {
        QStyleOptionButton button;
        button.rect = r.adjusted(0, 2, 0, -2);
        button.rect.setWidth(
            qMin(r.width(),
                 option.fontMetrics.horizontalAdvance(index.data().toString()) + 4 * kPadding));
        button.state = option.state & (QStyle::State_Enabled | QStyle::State_MouseOver);
        button.palette = option.palette;
        style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, view_);
        r = button.rect;
    }

    if (isTickType(type) && !isPressedToggleType(type)) {
        QStyleOptionButton tick;
        const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view_);
        tick.rect = QRect(r.left(), r.center().y() - size / 2, size, size);
        tick.state = (item.isChecked() ? QStyle::State_On : QStyle::State_Off) |
                     (item.isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
        tick.palette = option.palette;
        const bool radio = isOptionType(type);
        style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                             &tick, painter, view_);
        r.setLeft(tick.rect.right() + kPadding + 2);
    }

    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
        const int size = qMin(16, r.height() - 2);
        icon.paint(painter, QRect(r.left(), r.center().y() - size / 2, size, size), Qt::AlignCenter,
                   item.isEnabled() ? QIcon::Normal : QIcon::Disabled);
        r.setLeft(r.left() + size + kPadding);
    }

    QFont font = option.font;
    if (type == ItemType::Group || isHeadingType(type) || item.isBold())
        font.setBold(true);
    if (type == ItemType::ClickableHeading)
        font.setUnderline(true);
    painter->setFont(font);
    painter->setPen(text);
    const QString caption = index.data().toString();
    const Qt::Alignment align =
        isButtonType(type) && view_->viewStyle() == PanelView::ViewStyle::Record
            ? Qt::AlignCenter
            : Qt::AlignLeft | Qt::AlignVCenter;
    painter->drawText(r, int(align),
                      QFontMetrics(font).elidedText(caption, Qt::ElideRight, r.width()));
}

void PanelDelegate::paintValue(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index, const PanelItem& item) const {
    const int type = item.itemType();
    if (!hasValueCell(type))
        return;
    const QRect cell = option.rect;
    const QRect textArea = textRect(cell, item);
    QStyle* style = view_->style();
    const bool record = view_->viewStyle() == PanelView::ViewStyle::Record;

    if (type != ItemType::HiddenValue && record) {
        const QRect field = fieldRect(cell, item);
        painter->setPen(kFieldLine);
        painter->drawLine(field.bottomLeft(), field.bottomRight());
    }

    if (type == ItemType::Colour) {
        const QColor colour = colourOf(item.text());
        if (colour.isValid()) {
            const QRect swatch = textArea.adjusted(kPadding, 3, -kPadding, -3);
            painter->fillRect(swatch, colour);
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawRect(swatch);
        }
    } else {
        const QColor explicitColour = index.data(Qt::ForegroundRole).value<QColor>();
        QColor text = explicitColour.isValid() ? explicitColour : view_->defaultTextColour();
        if (!item.isEnabled() || type == ItemType::HiddenValue)
            text = option.palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(text);
        painter->setFont(option.font);
        const QRect r = textArea.adjusted(kPadding, 0, -kPadding, 0);
        const QString value = index.data().toString();
        if (type == ItemType::MultiLineText) {
            painter->drawText(r.adjusted(0, 2, 0, 0),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
        } else {
            const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            painter->drawText(r, int(align),
                              option.fontMetrics.elidedText(value, Qt::ElideRight, r.width()));
        }
    }

    const auto drawToolButton = [&](const QRect& rect) {
        QStyleOption button;
        button.rect = rect;
        button.palette = option.palette;
        button.state =
            QStyle::State_Raised | (item.isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &button, painter, view_);
        return button;
    };
    const QRect button = buttonRect(cell, item);
    if (!button.isNull()) {
        drawToolButton(button);
        painter->setPen(option.palette.color(
            item.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter->drawText(button, Qt::AlignCenter, QStringLiteral("…"));
    }
    const QRect arrow = dropDownRect(cell, item);
    if (!arrow.isNull()) {
        QStyleOption a = drawToolButton(arrow);
        a.rect = arrow.adjusted(4, 4, -4, -4);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, painter, view_);
    }
}

QSize PanelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PanelItem* item = itemAt(index);
    const QFontMetrics& fm = option.fontMetrics;
    const int line = qMax(fm.height() + 8, 22);
    if (!item)
        return {fm.horizontalAdvance(index.data().toString()) + 2 * kPadding, line};
    const int type = item->itemType();
    int height = line;
    if (type == ItemType::MultiLineText)
        height = fm.lineSpacing() * 3 + 8;
    else if (isSeparatorType(type))
        height = 9;
    else if (type == ItemType::Group)
        height = line + 4;
    else if (view_->viewStyle() == PanelView::ViewStyle::SideBar)
        height = line + 2;
    // The tree asks every row's size at each layout and uses the height only: the width is an
    // estimate that spares shaping the text.
    const int chars = static_cast<int>(index.data().toString().size());
    int width = 2 * kPadding + chars * fm.averageCharWidth();
    if (index.column() == PanelModel::CaptionColumn && isTickType(type))
        width += 20;
    else if (index.column() == PanelModel::ValueColumn)
        width += kArrowWidth + kButtonWidth;
    return {width, height};
}

QWidget* PanelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    PanelItem* item = itemAt(index);
    if (!item || index.column() != PanelModel::ValueColumn || !isEditableType(item->itemType()))
        return nullptr;
    Panel* panel = item->panel();
    const auto* model = static_cast<const PanelModel*>(index.model());
    const quint64 generation = model->generation();
    const EditStart start = panel->userBeginEdit(item);
    if (start.cancel)
        return nullptr;
    if (model->generation() != generation) {
        // The handlers rebuilt the panel under the index: nothing sound to edit any more.
        panel->userCancelEdit();
        return nullptr;
    }

    // Every key typed reaches the panel at once, so that the form knows its record changed.
    const QPointer<Panel> typedInto(panel);
    QWidget* editor = nullptr;
    if (item->itemType() == ItemType::MultiLineText) {
        auto* text = new QPlainTextEdit(parent);
        text->setFrameShape(QFrame::NoFrame);
        text->setTabChangesFocus(true);
        connect(text, &QPlainTextEdit::textChanged, text, [text, typedInto, item] {
            if (!text->property("qmSettingText").toBool() && typedInto)
                typedInto->userType(item, text->toPlainText());
        });
        editor = text;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        bool masked = false;
        if (item->itemType() == ItemType::MaskedText) {
            if (item->mask().size() <= 1) {
                line->setEchoMode(QLineEdit::Password);
            } else {
                line->setInputMask(item->mask());
                masked = true;
            }
        }
        if (!masked) {
            line->setValidator(new NulRefusingValidator(line));
            if (item->maxLength() > 0)
                line->setMaxLength(item->maxLength());
        }
        if (item->itemType() == ItemType::Number)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(line, &QLineEdit::textEdited, line, [typedInto, item](const QString& typed) {
            if (typedInto)
                typedInto->userType(item, typed);
        });
        editor = line;
    }
    // The view's palette is made for drawing over its picture; an editor is an ordinary field.
    editor->setPalette(QApplication::palette(editor));
    editor->setAutoFillBackground(true);
    editor->setProperty("qmSelStart", start.selStart);
    editor->setProperty("qmSelLength", start.selLength);
    editor_ = editor;
    editedItem_ = item;
    editedPanel_ = panel;
    return editor;
}

void PanelDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == editor_) {
        // Closed without its text reaching the panel (Escape, a rebuilt panel): the edit ends
        // with nothing written.
        if (editedPanel_ && editedItem_ && editedPanel_->editingItem() == editedItem_)
            editedPanel_->userCancelEdit();
        editor_ = nullptr;
        editedItem_ = nullptr;
        editedPanel_ = nullptr;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void PanelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const PanelItem* item = editor == editor_ ? editedItem_ : itemAt(index);
    if (!item)
        return;
    const QString text = item->text();
    const QVariant synced = editor->property("qmSynced");
    // Called again whenever the row redraws: only a new value from the program replaces what the
    // user has typed so far.
    if (synced.isValid() && synced.toString() == text)
        return;
    editor->setProperty("qmSynced", text);
    const int length = static_cast<int>(text.size());
    const int start = qBound(0, editor->property("qmSelStart").toInt(), length);
    const int asked = editor->property("qmSelLength").toInt();
    const int selected = asked < 0 ? length - start : qMin(asked, length - start);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        plain->setProperty("qmSettingText", true);
        plain->setPlainText(text);
        plain->setProperty("qmSettingText", false);
    }
    if (synced.isValid()) {
        applySelection(editor, length, 0);
    } else {
        // The view selects a new line editor's whole text once this returns: the selection the
        // handlers asked for is put back when the editor shows.
        applySelection(editor, start, selected);
        editor->setProperty("qmPendingSelection", QPoint(start, selected));
    }
}

void PanelDelegate::applySelection(QWidget* editor, int start, int length) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (length == 0)
            line->setCursorPosition(start);
        else
            line->setSelection(start, length);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
    }
}

bool PanelDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::Show && object == editor_) {
        const QVariant pending = editor_->property("qmPendingSelection");
        if (pending.isValid()) {
            editor_->setProperty("qmPendingSelection", QVariant());
            const QPoint selection = pending.toPoint();
            applySelection(editor_, selection.x(), selection.y());
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QString PanelDelegate::editorText() const {
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
        return maskedText(*line);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_.data()))
        return plain->toPlainText();
    return {};
}

void PanelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    if (editor != editor_ || !editedPanel_ || !editedItem_ ||
        editedPanel_->editingItem() != editedItem_)
        return;
    const QString text = editorText();
    editor->setProperty("qmSynced", text);
    editedPanel_->userEndEdit(editedItem_, text);
}

void PanelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const PanelItem* item = editor == editor_ ? editedItem_ : itemAt(index);
    if (!item) {
        editor->setGeometry(option.rect);
        return;
    }
    editor->setGeometry(textRect(option.rect, *item).adjusted(1, 1, -1, -2));
}

}  // namespace qm::ui
