#include "ui/widgets/form_frame.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/model/frame/sheet_base.h"

namespace qm::ui {

namespace {

constexpr int kListMinimumTopTwips = 780;

void takeAll(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
}

bool shownFocus(QWidget* widget) {
    if (!widget || !widget->isVisibleTo(widget->window()))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

// Empties what a control holds, without going inside compound inputs (a combo box's line edit,
// a calendar's year box) or into views over the program's own models, which their owners clear.
void clearControl(QWidget* widget) {
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        table->setUpdatesEnabled(false);
        table->clear();
        table->setRowCount(0);
        return;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        tree->clear();
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->clear();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->clear();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->clear();
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        text->clear();
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->clear();
        return;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        spin->clear();
        return;
    }
    if (qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QCalendarWidget*>(widget))
        return;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        clearControl(child);
    }
}

}  // namespace

FormFrame::FormFrame(SheetBase& sheet, QWidget* parent)
    : QWidget(parent),
      sheet_(sheet),
      tabs_(new QTabWidget(this)),
      listPage_(new QWidget),
      barsLayout_(new QVBoxLayout),
      listLayout_(new QVBoxLayout),
      sheetPage_(new QWidget),
      sheetLayout_(new QHBoxLayout(sheetPage_)),
      previewPage_(new QWidget),
      previewLayout_(new QHBoxLayout(previewPage_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    auto* listColumn = new QVBoxLayout(listPage_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    barsLayout_->setSpacing(0);
    // The bars stack from the top. On an activity sheet the list never starts above 780 twips,
    // so that it stands at the same height whether the sheet shows no bar, one or two.
    auto* bars = new QWidget;
    bars->setLayout(barsLayout_);
    barsLayout_->setContentsMargins(0, 0, 0, 0);
    barsLayout_->setAlignment(Qt::AlignTop);
    if (qobject_cast<ActivitySheetBase*>(&sheet_))
        bars->setMinimumHeight(qRound(kListMinimumTopTwips * bars->logicalDpiY() / 1440.0));
    listColumn->addWidget(bars);
    listColumn->addLayout(listLayout_, 1);
    for (QLayout* l : {static_cast<QLayout*>(listLayout_), static_cast<QLayout*>(sheetLayout_),
                       static_cast<QLayout*>(previewLayout_)}) {
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }

    tabs_->addTab(listPage_, QStringLiteral("Liste"));
    tabs_->addTab(sheetPage_, QStringLiteral("Fiche"));
    tabs_->addTab(previewPage_, QStringLiteral("Aperçu"));
    showMode();

    connect(tabs_, &QTabWidget::currentChanged, this, &FormFrame::tabSelected);
    connect(&sheet_, &SheetBase::modeChanged, this, [this] { showMode(); });
    connect(&sheet_, &QObject::destroyed, this, [this] { tabs_->disconnect(this); });
}

FormFrame::~FormFrame() {
    tabs_->disconnect(this);
}

void FormFrame::showMode() {
    if (syncing_)
        return;
    syncing_ = true;
    tabs_->setCurrentIndex(sheet_.mode() - 1);
    syncing_ = false;
}

void FormFrame::tabSelected(int index) {
    if (syncing_)
        return;
    syncing_ = true;
    // A tab the form refuses puts the selection back on the form's mode.
    if (!sheet_.setMode(FormMode(index + 1), Origin::User))
        tabs_->setCurrentIndex(sheet_.mode() - 1);
    syncing_ = false;
}

void FormFrame::setListView(QWidget* list) {
    takeAll(listLayout_);
    list_ = list;
    if (list) {
        listLayout_->addWidget(list);
        list->show();
    }
}

int FormFrame::addSideBar(QWidget* bar) {
    barsLayout_->addWidget(bar);
    sideBars_.append({bar, QString()});
    return int(sideBars_.size()) - 1;
}

QWidget* FormFrame::sideBar(int index) const {
    return index >= 0 && index < sideBars_.size() ? sideBars_[index].widget.data() : nullptr;
}

void FormFrame::setSideBarTag(int index, const QString& tag) {
    if (index < 0 || index >= sideBars_.size())
        return;
    sideBars_[index].tag = tag;
    if (QWidget* bar = sideBars_[index].widget)
        bar->setVisible(tag.isEmpty());
}

QString FormFrame::sideBarTag(int index) const {
    return index >= 0 && index < sideBars_.size() ? sideBars_[index].tag : QString();
}

void FormFrame::setSheetContent(QWidget* content, QWidget* summary) {
    takeAll(sheetLayout_);
    summary_ = summary;
    if (content) {
        sheetLayout_->addWidget(content, 1);
        content->show();
    }
    if (summary) {
        sheetLayout_->addWidget(summary);
        summary->show();
    }
}

void FormFrame::setSheetView(QWidget* panel, QWidget* summary) {
    panel_ = panel;
    pages_ = nullptr;
    setSheetContent(panel, summary);
}

void FormFrame::setRecordPages(QTabWidget* pages, QWidget* summary) {
    panel_ = nullptr;
    pages_ = pages;
    setSheetContent(pages, summary);
    auto* activity = qobject_cast<ActivitySheetBase*>(&sheet_);
    if (!pages || !activity)
        return;
    activity->setPageCount(pages->count());
    if (activity->page() > 0)
        pages->setCurrentIndex(activity->page() - 1);
    connect(pages, &QTabWidget::currentChanged, activity, [activity, pages](int index) {
        if (!activity->setPage(index + 1, Origin::User)) {
            pages->setCurrentIndex(activity->page() - 1);
        }
    });
    connect(activity, &ActivitySheetBase::pageChanged, pages,
            [pages](int page) { pages->setCurrentIndex(page - 1); });
}

void FormFrame::setPreviewView(QWidget* preview) {
    takeAll(previewLayout_);
    preview_ = preview;
    if (preview) {
        previewLayout_->addWidget(preview);
        preview->show();
    }
}

void FormFrame::setFourthView(QWidget* view, const QString& caption) {
    if (!fourthPage_) {
        fourthPage_ = new QWidget;
        auto* layout = new QHBoxLayout(fourthPage_);
        layout->setContentsMargins(0, 0, 0, 0);
        syncing_ = true;
        tabs_->addTab(fourthPage_, caption);
        syncing_ = false;
    }
    tabs_->setTabText(3, caption);
    takeAll(fourthPage_->layout());
    fourth_ = view;
    if (view) {
        fourthPage_->layout()->addWidget(view);
        view->show();
    }
    sheet_.setHasFourthTab(true);
}

void FormFrame::focusSelectedTab(QWidget* explorer, int currentNavigatorId) {
    if (explorer)
        explorer->setFocus(Qt::OtherFocusReason);
    if (sheet_.navigatorId() != currentNavigatorId)
        return;
    switch (sheet_.mode()) {
        case ListMode:
            shownFocus(list_);
            break;
        case SheetMode:
            if (pages_) {
                if (shownFocus(pages_))
                    shownFocus(pages_->currentWidget());
            } else {
                shownFocus(panel_);
            }
            break;
        case PreviewMode:
            shownFocus(preview_);
            break;
        case FourthTabMode:
            shownFocus(fourth_);
            break;
    }
}

void FormFrame::clearFormControls() {
    emit clearingControls();
    clearControl(tabs_);
    QCoreApplication::processEvents();
}

}  // namespace qm::ui
