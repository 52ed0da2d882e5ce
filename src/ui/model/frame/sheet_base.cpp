#include "ui/model/frame/sheet_base.h"

#include "core/services/message_service.h"

namespace qm::ui {

SheetBase::SheetBase(QObject* parent) : QObject(parent) {}
SheetBase::~SheetBase() = default;

bool SheetBase::setMode(FormMode mode, Origin origin) {
    const int last = fourthTab_ ? FourthTabMode : PreviewMode;
    if (mode < ListMode || mode > last)
        return false;
    if (mode == mode_)
        return true;
    const FormMode previous = mode_;
    mode_ = mode;
    onModeChanged(previous, origin);
    emit modeChanged(mode_, origin);
    return true;
}

void SheetBase::onMenuAction(const QString&, bool) {}
void SheetBase::onMenuRefresh() {}
bool SheetBase::onControle(QString&, QString&) {
    return true;
}
void SheetBase::onQuery() {}
void SheetBase::onSmartUI2Display(const QString&) {}
void SheetBase::onWord() {}
void SheetBase::onSendEmail(const QString&, bool, bool, bool) {}
void SheetBase::onEdition() {}
void SheetBase::onTarifInit(bool) {}
void SheetBase::onfaColSort(int) {}
void SheetBase::onModeChanged(FormMode, Origin) {}

ControlResult SheetBase::control() {
    ControlResult result;
    result.ok = onControle(result.error, result.key);
    return result;
}

bool SheetBase::checkEntry(core::MessageService& messages) {
    const ControlResult result = control();
    if (result.ok)
        return true;
    if (!result.error.isEmpty()) {
        messages.timedMsgBox(result.error, core::MsgKind::Ok, core::MsgAnswer::Ok,
                             QString::fromUtf8("Contrôle de la saisie"), 30);
    }
    if (!result.key.isEmpty())
        emit fieldFocusRequested(result.key);
    return false;
}

ActivitySheetBase::ActivitySheetBase(QObject* parent) : SheetBase(parent) {}

void ActivitySheetBase::setPageCount(int count) {
    pageCount_ = qMax(0, count);
    if (pageCount_ == 0) {
        page_ = 0;
    } else if (page_ < 1 || page_ > pageCount_) {
        page_ = 1;
    }
}

bool ActivitySheetBase::setPage(int page, Origin origin) {
    if (page < 1 || page > pageCount_)
        return false;
    if (page == page_)
        return true;
    page_ = page;
    emit pageChanged(page_, origin);
    return true;
}

bool ActivitySheetBase::onControle(int, int&, QString&, QString&) {
    return true;
}

bool ActivitySheetBase::onControle(QString& sErr, QString& sKey) {
    int newTab = page_;
    return onControle(page_, newTab, sErr, sKey);
}

ControlResult ActivitySheetBase::control() {
    ControlResult result;
    result.page = page_;
    result.ok = onControle(page_, result.page, result.error, result.key);
    if (!result.ok && result.page != page_)
        setPage(result.page);
    return result;
}

}  // namespace qm::ui
