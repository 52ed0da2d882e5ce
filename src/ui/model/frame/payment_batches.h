#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace qm::core {
class MessageService;
}
namespace qm::data {
class Connection;
}

namespace qm::ui {

class Panel;
class SheetBase;

// The list state an activity form keeps and hands to its side-bar commands, which may change it.
struct ActivityListState {
    qint64 lEnr = 0;  // the record to reselect after the next query
    bool bBusy = false;
    bool bFilter = false;  // filter by selection: active flag, column-table index, value
    int iFilterColumn = 0;
    QString sFilterValue;
    bool bBatchDone = false;  // a batch was confirmed
};

// A payment batch started from an activity list: cheque letters, credit transfers, direct debits.
// The cheque-letter and SEPA modules provide them.
class PaymentBatch {
public:
    virtual ~PaymentBatch() = default;
    virtual void run(const QString& itemKey, SheetBase& form, ActivityListState& state) = 0;
};

// Side-bar batch items and the modules that run them. Until a module is there, its items tell the
// user which module brings them.
class PaymentBatches {
public:
    explicit PaymentBatches(core::MessageService* messages = nullptr) : messages_(messages) {}

    // "Lettres Chèque", "Virements", "Virements2", "Prélèvements2", "VirementsPrêts".
    static const QStringList& batchKeys();
    // Keys compared exactly, as the side bars compare them.
    static bool isBatchItem(const QString& key) { return batchKeys().contains(key); }

    void setMessageService(core::MessageService* messages) { messages_ = messages; }
    // Replaces any earlier handler of that key; null removes it.
    void setHandler(const QString& key, std::shared_ptr<PaymentBatch> handler);
    bool hasHandler(const QString& key) const { return handlers_.contains(key); }

    // Runs the item's batch; false when the key is no batch item.
    bool start(const QString& key, SheetBase& form, ActivityListState& state);

    // Whether cheque letters (LC) and credit transfers (VIREMENT) are in use.
    void setSettings(bool chequeLetters, bool transfers);
    void loadSettings(data::Connection& conn);
    // With the list's unpaid filter "reste" of the filter bar: "Lettres Chèque" is shown while it
    // is ticked and cheque letters are in use, "Virements" while it is ticked and transfers are;
    // otherwise they are hidden. Bars without those items are left as they are.
    void showBatchItems(Panel& filters) const;

private:
    core::MessageService* messages_;
    bool chequeLetters_ = false;
    bool transfers_ = false;
    QHash<QString, std::shared_ptr<PaymentBatch>> handlers_;
};

}  // namespace qm::ui
