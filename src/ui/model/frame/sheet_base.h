#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "core/check_failure.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/panel/panel_item.h"

namespace qm::core {
class MessageService;
}

namespace qm::ui {

// The window interface that every hosted list, settings and activity form answers by name: the
// dispatcher, the frame, the lists and the side bars call these members. A form overrides what it
// needs; the others do nothing. Also the form's own frame state: caption, navigator id (the Tag)
// and mode (the selected main tab), so that logic and tests run without widgets.
class SheetBase : public QObject {
    Q_OBJECT

public:
    enum class Kind { List, Settings, Activity };

    explicit SheetBase(QObject* parent = nullptr);
    ~SheetBase() override;

    virtual Kind kind() const { return Kind::List; }

    // The caption names the form's per-user settings key.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    int navigatorId() const { return navigatorId_; }
    void setNavigatorId(int id) { navigatorId_ = id; }

    FormMode mode() const { return mode_; }
    // Forms with a query or chart tab have a fourth mode.
    bool hasFourthTab() const { return fourthTab_; }
    void setHasFourthTab(bool on) { fourthTab_ = on; }
    // Selects a main tab; a mode the form does not have is refused. The same mode changes nothing.
    bool setMode(FormMode mode, Origin origin = Origin::Program);

    // The sheet interface. `byEmail`: the command came with the e-mail flag.
    virtual void onMenuAction(const QString& command, bool byEmail = false);
    virtual void onMenuRefresh();
    // The entry check: nothing when the entry is right, otherwise why and the field to focus.
    virtual std::optional<core::CheckFailure> onControle();
    virtual void onQuery();
    // Fills the sheet with the record of that key, or empties it for an empty text.
    virtual void onDisplayRecord(const QString& recordKey);
    virtual void onWord();
    virtual void onSendEmail(const QString& messageBody, bool asDrafts, bool deliveryReceipt,
                             bool readReceipt);
    virtual void onEdition();
    virtual void onTarifInit(bool display);
    // The list's sort column (its display position) after each regrouping.
    virtual void onfaColSort(int column);

    // The form's close item: the shell unloads the form once the call that asked has returned,
    // and shows the most recently opened other window, or `fallbackId` when there is none.
    void requestUnload(int fallbackId) { emit unloadRequested(fallbackId); }

    // Runs the form's check as a save does.
    virtual std::optional<core::CheckFailure> control();
    // The check, and on a fault its message titled "Contrôle de la saisie" (30 seconds) and the
    // faulty field's focus asked for. True when the entry is right.
    bool checkEntry(core::MessageService& messages);

signals:
    void modeChanged(qm::ui::FormMode mode, qm::ui::Origin origin);
    // The view puts the keyboard focus on the item of that key.
    void fieldFocusRequested(const QString& key);
    void unloadRequested(int fallbackId);

protected:
    // After a change of mode: a form sets its commands for the new mode here.
    virtual void onModeChanged(FormMode previous, Origin origin);

private:
    QString caption_;
    int navigatorId_ = 0;
    FormMode mode_ = ListMode;
    bool fourthTab_ = false;
};

// An activity sheet: its record is shown on several pages, and its check names the page of the
// faulty field.
class ActivitySheetBase : public SheetBase {
    Q_OBJECT

public:
    explicit ActivitySheetBase(QObject* parent = nullptr);

    Kind kind() const override { return Kind::Activity; }

    // The record pages, from 1; 0 when the sheet has none.
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    void setPageCount(int count);
    // Refused outside 1 to pageCount(); the same page changes nothing.
    bool setPage(int page, Origin origin = Origin::Program);

    using SheetBase::onControle;
    // The check with the page shown; a failure names the page of the faulty field (0 for the
    // page shown).
    virtual std::optional<core::CheckFailure> onControle(int shownPage);
    std::optional<core::CheckFailure> onControle() override;

    // A fault on another page brings that page forward; the failure names the page it is on.
    std::optional<core::CheckFailure> control() override;

signals:
    void pageChanged(int page, qm::ui::Origin origin);

private:
    int page_ = 0;
    int pageCount_ = 0;
};

}  // namespace qm::ui
