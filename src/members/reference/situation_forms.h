#pragma once

#include "members/reference/lookup_table_form.h"

namespace qm::members {

// "Situation des Conjoints" (CONJOINTS_situation) and "Situation des Enfants"
// (ENFANTS_situation): the situation codes that spouse and child rows carry. A code still carried
// by spouse or child rows cannot be deleted unless another row gives it its label; an empty
// "Age maxi" stores no upper age (Null), an empty code or "Age mini" stores 0.
class SituationsForm : public LookupTableForm {
public:
    static constexpr int kSpousesId = 5005;
    static constexpr int kChildrenId = 5006;

    SituationsForm(bool spouses, data::Connection& conn, core::Services services);

    QString deleteRefusal(qint64 enr) override;

protected:
    void buildSheet(ui::Panel& sheet) override;

private:
    bool spouses_;
};

// The text of a refused deletion: the code and the rows that still use it.
QString codeInUseText(const QString& code, const QString& rows);

}  // namespace qm::members
