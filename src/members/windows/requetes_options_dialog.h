#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <array>

#include "members/queries/free_conditions.h"

namespace qm::core {
class MessageService;
}

namespace qm::members {

// The free conditions dialog `frmOptionsRequête` ("Options de requête"): twenty rows of a
// conjunction, a column, a comparison and a value over the dialog's model. The model outlives
// the dialog, as the rows do between two openings.
class RequetesOptionsDialog : public QDialog {
    Q_OBJECT

public:
    RequetesOptionsDialog(queries::FreeConditionsModel& model, core::MessageService* messages,
                          QWidget* parent = nullptr);

    // After "OK": the conditions built (empty when no row is complete).
    const rules::SqlFragment& conditions() const { return conditions_; }

    struct RowWidgets {
        QComboBox* conjunction = nullptr;
        QComboBox* field = nullptr;
        QComboBox* comparison = nullptr;
        QLineEdit* value = nullptr;
    };
    const RowWidgets& rowWidgets(int n) const { return rows_[size_t(n - 1)]; }

    void accept() override;

private:
    void showRows();
    void readRows();

    queries::FreeConditionsModel& model_;
    core::MessageService* messages_;
    std::array<RowWidgets, queries::FreeConditionsModel::kRows> rows_;
    rules::SqlFragment conditions_;
    int syncing_ = 0;
};

}  // namespace qm::members
