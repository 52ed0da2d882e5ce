#include "payments/cheque_letter_batch.h"

#include "core/services/clock.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/panel.h"

namespace qm::payments {

ChequeLetterBatch::ChequeLetterBatch(activity::ActivityListForm& list,
                                     const ChequeLetterContext& context, ChequeLetterKind kind,
                                     ShowDialog showDialog, ShowLetters showLetters)
    : list_(list),
      context_(context),
      kind_(kind),
      showDialog_(std::move(showDialog)),
      showLetters_(std::move(showLetters)) {}

void ChequeLetterBatch::run(const QString&, ui::SheetBase& form, ui::ActivityListState& state) {
    outcome_ = {};
    if (!list_.list || list_.list->recordCount() == 0 || !showDialog_)
        return;
    const QList<qint64> keys = list_.list->selectedKeys();
    if (keys.isEmpty())
        return;
    const int count = countChequeLetterCandidates(context_.conn, keys);
    if (count == 0)
        return;

    ChequeLetterDialog dialog(context_.conn, context_.clock.today());
    dialog.setLetterCount(count);
    if (!showDialog_(dialog, form) || !dialog.isConfirmed())
        return;
    state.bBatchDone = true;
    const ChequeLetterRun run = dialog.values();
    outcome_ = PrintChequeLetters(context_, kind_, run, keys);
    if (showLetters_)
        showLetters_(outcome_.letters);
    if (outcome_.status == ChequeLetterOutcome::Status::Committed)
        showCommittedState(run.dateText);
}

void ChequeLetterBatch::showCommittedState(const QString& dateText) {
    if (ui::Panel* filters = list_.sideBars[1]) {
        if (ui::PanelItem* header = filters->item(QStringLiteral("Etat"))) {
            header->setValue(QStringLiteral(" Lettres chèque"));
            header->setImage(QString::fromUtf8("Chèque"));
        }
        if (ui::PanelItem* date = filters->item(QStringLiteral("EtatDate"))) {
            date->setValue(dateText);
            date->setVisible(true);
            date->setEnabled(true);
        }
        if (ui::PanelItem* unpaid = filters->item(QStringLiteral("reste")))
            unpaid->setChecked(false);
    }
    if (ui::Panel* main = list_.sideBars[0])
        if (ui::PanelItem* merge = main->item(QStringLiteral("dot")))
            merge->setChecked(true);
}

}  // namespace qm::payments
