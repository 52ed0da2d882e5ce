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
std::optional<core::CheckFailure> SheetBase::onControle() {
    return std::nullopt;
}
void SheetBase::onQuery() {}
void SheetBase::onDisplayRecord(const QString&) {}
void SheetBase::onWord() {}
void SheetBase::onSendEmail(const QString&, bool, bool, bool) {}
void SheetBase::onEdition() {}
void SheetBase::onTarifInit(bool) {}
void SheetBase::onfaColSort(int) {}
void SheetBase::onModeChanged(FormMode, Origin) {}

std::optional<core::CheckFailure> SheetBase::control() {
    return onControle();
}

bool SheetBase::checkEntry(core::MessageService& messages) {
    const std::optional<core::CheckFailure> failure = control();
    if (!failure)
        return true;
    if (!failure->message.isEmpty()) {
        messages.timedMsgBox(failure->message, core::MsgKind::Ok, core::MsgAnswer::Ok,
                             QString::fromUtf8("Contrôle de la saisie"), 30);
    }
    if (!failure->focusKey.isEmpty())
        emit fieldFocusRequested(failure->focusKey);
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

std::optional<core::CheckFailure> ActivitySheetBase::onControle(int) {
    return std::nullopt;
}

std::optional<core::CheckFailure> ActivitySheetBase::onControle() {
    return onControle(page_);
}

std::optional<core::CheckFailure> ActivitySheetBase::control() {
    std::optional<core::CheckFailure> failure = onControle(page_);
    if (!failure)
        return failure;
    if (failure->page == 0)
        failure->page = page_;
    else if (failure->page != page_)
        setPage(failure->page);
    return failure;
}

}  // namespace qm::ui
