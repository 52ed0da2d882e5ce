#include "members/member_editor.h"

#include "core/services/clock.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "members/member_save.h"
#include "rules/db_support.h"

namespace qm::members {

namespace {

const data::TableDef& odTable() {
    return rules::catalogueTable(QStringLiteral("OD"));
}

}  // namespace

void MemberEditor::beginNew() {
    session_.beginNew(odTable(), clock_.now());
}

bool MemberEditor::beginModify(qint64 enr, const QString& title) {
    return session_.beginModify(conn_, messages_, odTable(), enr, clock_.now(), title);
}

data::RecordEditSession::SaveOutcome MemberEditor::save(MemberRecord& doc, const QString& laterYear,
                                                        const QString& title) {
    // Rows written before a failure were rolled back: the document goes back to what it was.
    const MemberRecord before = doc;
    data::RecordEditSession::SaveSteps steps;
    steps.fill = [&](data::Record& row) {
        if (const QString refusal = memberSaveRefusal(conn_, doc); !refusal.isEmpty())
            throw data::DbError(refusal);
        for (const QString& field : doc.member.modifiedFields())
            if (field != QStringLiteral("Enr") && !data::isStampColumn(field))
                row.setValue(field, doc.member.value(field));
    };
    steps.afterWrite = [&](qint64 enr) {
        writeFamilyRows(conn_, doc, laterYear);
        if (std::optional<data::Record> stored = data::Record::load(conn_, odTable(), enr))
            doc.member = *stored;
    };
    const auto outcome = session_.save(conn_, messages_, clock_.now(), title, steps);
    if (!outcome.saved())
        doc = before;
    return outcome;
}

}  // namespace qm::members
