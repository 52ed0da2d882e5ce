#include "activity/framework/registration_store.h"

#include <QSet>

#include "activity/framework/pricing.h"
#include "activity/sql_names.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/record.h"

namespace qm::activity::framework {

namespace {

const QString kActivites = QStringLiteral("ACTIVITES");
const QString kParticipants = QStringLiteral("ACTIVITES_participants");
const QString kDetails = QStringLiteral("ACTIVITES_details");
const QString kPayments = QStringLiteral("ACTIVITES_reglements");

const data::TableDef& tableOf(const QString& name) {
    return *data::Catalogue::instance().table(name);
}

QVariant keyOrNull(qint64 enr) {
    return enr != 0 ? QVariant(enr) : QVariant();
}

QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

ProductRow RegistrationStore::loadProduct(const ProductSource& source, qint64 enr) {
    ProductRow row;
    if (enr == 0 || source.table.isEmpty())
        return row;
    const SqlNames n(ctx_.conn.dialect());
    QStringList columns = source.columns;
    if (!columns.contains(source.labelColumn))
        columns.prepend(source.labelColumn);
    QStringList select;
    for (const QString& c : columns) select << n.col(source.table, c);
    data::Query q =
        ctx_.conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(select.join(QStringLiteral(", ")), n.table(source.table),
                                 n.col(source.table, QStringLiteral("Enr"))),
                        {enr});
    if (!q.next())
        return row;
    const data::TableDef& def = tableOf(source.table);
    row.enr = enr;
    for (int i = 0; i < columns.size(); ++i)
        row.values.insert(columns[i], data::valueFromStorage(*def.column(columns[i]), q.value(i)));
    return row;
}

std::optional<Registration> RegistrationStore::load(qint64 enr) {
    const std::optional<data::Record> row = data::Record::load(ctx_.conn, tableOf(kActivites), enr);
    if (!row)
        return std::nullopt;
    Registration r;
    r.enr = enr;
    auto text = [&](const char* c) { return row->value(QString::fromLatin1(c)).toString(); };
    r.code = text("ACTIVITE_table");
    r.member = text("ACTIVITE_matricule");
    r.agency = text("ACTIVITE_agence");
    r.registrationDate = row->value(QStringLiteral("ACTIVITE_inscription")).toDate();
    r.accordDate = row->value(QStringLiteral("ACCORD_date")).toDate();
    r.state = row->value(QStringLiteral("ACCORD_etat")).toInt();
    r.note = text("NOTE");
    r.analytic = text("ACTIVITE_analytique");
    r.piece = text("PIECE");
    const QVariant year = row->value(QStringLiteral("ACTIVITE_annee"));
    r.season.year = year.isNull() ? QString() : year.toString();
    r.season.season = text("ACTIVITE_saison");
    r.total = row->value(QStringLiteral("TOTAL_total")).value<core::Money>();
    r.council = row->value(QStringLiteral("TOTAL_ce")).value<core::Money>();
    r.family = row->value(QStringLiteral("TOTAL_famille")).value<core::Money>();
    r.product = loadProduct(sheet_.product, row->value(sheet_.product.column).toLongLong());
    if (sheet_.hasFormula)
        r.formula = loadProduct(sheet_.formula, row->value(sheet_.formula.column).toLongLong());
    r.loadedMember = r.member;
    r.loadedProduct = row->value(sheet_.product.column).toLongLong();

    const SqlNames n(ctx_.conn.dialect());
    {
        data::Query q = ctx_.conn.query(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = 1 ORDER BY %4, %5")
                .arg(n.table(kParticipants), n.col(kParticipants, QStringLiteral("PARTICIPANT_id")),
                     n.col(kParticipants, QStringLiteral("PARTICIPANT_selection")),
                     n.col(kParticipants, QStringLiteral("PARTICIPANT_ligne")),
                     n.col(kParticipants, QStringLiteral("Enr"))),
            {enr});
        while (q.next()) {
            Participant p;
            p.savedEnr = q.integer(QStringLiteral("Enr"));
            p.type = q.text(QStringLiteral("PARTICIPANT_type"));
            if (p.type.isEmpty())
                p.type = QStringLiteral("O");
            p.genre = q.value(QStringLiteral("PARTICIPANT_genre"));
            p.name = q.text(QStringLiteral("PARTICIPANT_nom"));
            p.firstNames = q.text(QStringLiteral("PARTICIPANT_prenoms"));
            p.birth = q.date(QStringLiteral("PARTICIPANT_date_naissance"));
            p.table = q.text(QStringLiteral("PARTICIPANT_table"));
            p.sourceEnr = q.integer(QStringLiteral("PARTICIPANT_enr"));
            p.ticked = true;
            p.subscriber = q.boolean(QStringLiteral("PARTICIPANT_adherent"));
            p.tickets = boundedCount(qint64(q.real(QStringLiteral("PARTICIPANT_nombre"))));
            p.note = q.text(QStringLiteral("PARTICIPANT_observation"));
            r.participants.append(p);
        }
    }
    {
        data::Query q = ctx_.conn.query(
            QStringLiteral("SELECT %1, %2, %3, %8 FROM %4 WHERE %5 = ? ORDER BY %6, %7")
                .arg(n.col(kDetails, QStringLiteral("DETAIL_libelle")),
                     n.col(kDetails, QStringLiteral("DETAIL_nombre")),
                     n.col(kDetails, QStringLiteral("DETAIL_prix")), n.table(kDetails),
                     n.col(kDetails, QStringLiteral("DETAIL_id")),
                     n.col(kDetails, QStringLiteral("DETAIL_ligne")),
                     n.col(kDetails, QStringLiteral("Enr")),
                     n.col(kDetails, QStringLiteral("DETAIL_enr"))),
            {enr});
        while (q.next())
            r.lines.append({q.text(QStringLiteral("DETAIL_libelle")),
                            boundedCount(q.integer(QStringLiteral("DETAIL_nombre"))),
                            q.money(QStringLiteral("DETAIL_prix")),
                            q.integer(QStringLiteral("DETAIL_enr"))});
    }
    for (const char* c : {"ANNULATION_date", "ANNULATION_motif", "ANNULATION_accord",
                          "ANNULATION_cout_activite", "ANNULATION_participation_ce"})
        r.extra.insert(QString::fromLatin1(c), row->value(QString::fromLatin1(c)));
    for (const QString& c : sheet_.extraColumns) r.extra.insert(c, row->value(c));
    return r;
}

void RegistrationStore::fill(data::Record& row, const Registration& r) {
    row.setValue(QStringLiteral("ACTIVITE_annee"),
                 r.season.year.isEmpty() ? QVariant() : QVariant(r.season.year));
    row.setValue(QStringLiteral("ACTIVITE_saison"), r.season.season);
    // A sheet whose registrations are accepted at once dates the decision of the registration.
    const bool accepted = sheet_.statePolicy == StatePolicy::ForcedAccepted;
    row.setValue(QStringLiteral("ACCORD_date"),
                 dateOrNull(accepted ? r.registrationDate : r.accordDate));
    row.setValue(QStringLiteral("ACCORD_etat"), accepted ? 1 : r.state);
    if (sheet_.participants == ParticipantSource::OnePerson) {
        // The one person ticked is the registration's participant, by name and register key.
        const Participant* p = r.firstTicked();
        row.setValue(QStringLiteral("ACTIVITE_participant"), p ? p->caption() : QString());
        row.setValue(QStringLiteral("ACTIVITE_participantTable"), p ? p->table : QString());
        row.setValue(QStringLiteral("ACTIVITE_participantEnr"),
                     p && p->sourceEnr ? QVariant(p->sourceEnr) : QVariant());
    }
    row.setValue(QStringLiteral("ACTIVITE_inscription"), dateOrNull(r.registrationDate));
    row.setValue(QStringLiteral("ACTIVITE_matricule"), r.member);
    row.setValue(sheet_.product.column, keyOrNull(r.product.enr));
    if (sheet_.hasFormula)
        row.setValue(sheet_.formula.column, keyOrNull(r.formula.enr));
    row.setValue(QStringLiteral("NOTE"), r.note);
    row.setValue(QStringLiteral("ACTIVITE_agence"), r.agency);
    row.setValue(QStringLiteral("ACTIVITE_analytique"), r.analytic);
    row.setValue(QStringLiteral("ACTIVITE_date_debut"), dateOrNull(r.registrationDate));
    row.setValue(QStringLiteral("NOMBRE_adultes"), r.adults());
    row.setValue(QStringLiteral("NOMBRE_enfants"), r.children());
    for (auto it = r.extra.cbegin(); it != r.extra.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("ANNULATION_")))
            row.setValue(it.key(), it.value());
}

void RegistrationStore::writeParticipants(qint64 enr, QList<Participant>& participants) {
    // Saved rows keep their Enr: a row of the same person is updated in place, rows of persons no
    // longer ticked go, new ones are added.
    const SqlNames n(ctx_.conn.dialect());
    QList<qint64> existing;
    {
        data::Query q = ctx_.conn.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                .arg(n.col(kParticipants, QStringLiteral("Enr")), n.table(kParticipants),
                     n.col(kParticipants, QStringLiteral("PARTICIPANT_id"))),
            {enr});
        while (q.next()) existing.append(q.value(0).toLongLong());
    }
    QSet<qint64> kept;
    const data::TableDef& def = tableOf(kParticipants);
    int line = 0;
    for (Participant& p : participants) {
        if (!p.ticked)
            continue;
        std::optional<data::Record> row;
        if (p.savedEnr != 0 && existing.contains(p.savedEnr) && !kept.contains(p.savedEnr))
            row = data::Record::load(ctx_.conn, def, p.savedEnr);
        if (!row)
            row.emplace(def);
        row->setValue(QStringLiteral("PARTICIPANT_id"), enr);
        row->setValue(QStringLiteral("PARTICIPANT_ligne"), ++line);
        row->setValue(QStringLiteral("PARTICIPANT_selection"), true);
        row->setValue(QStringLiteral("PARTICIPANT_type"), p.type);
        row->setValue(QStringLiteral("PARTICIPANT_genre"), p.genre);
        row->setValue(QStringLiteral("PARTICIPANT_nom"), p.name);
        row->setValue(QStringLiteral("PARTICIPANT_prenoms"), p.firstNames);
        row->setValue(QStringLiteral("PARTICIPANT_date_naissance"), dateOrNull(p.birth));
        row->setValue(QStringLiteral("PARTICIPANT_adherent"), p.subscriber);
        row->setValue(QStringLiteral("PARTICIPANT_nombre"), p.tickets);
        row->setValue(QStringLiteral("PARTICIPANT_observation"), p.note);
        row->setValue(QStringLiteral("PARTICIPANT_table"), p.table);
        row->setValue(QStringLiteral("PARTICIPANT_enr"), keyOrNull(p.sourceEnr));
        row->save(ctx_.conn);
        p.savedEnr = row->enr();
        kept.insert(p.savedEnr);
    }
    for (const qint64 old : existing)
        if (!kept.contains(old))
            ctx_.conn.exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(n.table(kParticipants), n.col(kParticipants, QStringLiteral("Enr"))),
                {old});
}

void RegistrationStore::writeLines(qint64 enr, const QList<TariffLine>& lines) {
    // Nothing points to a tariff line: they are written again.
    const SqlNames n(ctx_.conn.dialect());
    ctx_.conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(n.table(kDetails), n.col(kDetails, QStringLiteral("DETAIL_id"))),
                   {enr});
    const data::TableDef& def = tableOf(kDetails);
    int i = 0;
    for (const TariffLine& l : lines) {
        data::Record row(def);
        row.setValue(QStringLiteral("DETAIL_id"), enr);
        row.setValue(QStringLiteral("DETAIL_ligne"), ++i);
        row.setValue(QStringLiteral("DETAIL_libelle"),
                     l.label.left(def.column(QStringLiteral("DETAIL_libelle"))->size));
        row.setValue(QStringLiteral("DETAIL_enr"), l.key);
        row.setValue(QStringLiteral("DETAIL_nombre"), boundedCount(l.count));
        row.setValue(QStringLiteral("DETAIL_prix"), QVariant::fromValue(l.unitPrice));
        row.insert(ctx_.conn);
    }
}

QList<qint64> RegistrationStore::storedEntryReferences(qint64 enr) {
    QList<qint64> refs;
    const SqlNames n(ctx_.conn.dialect());
    const QString reference = n.col(kPayments, QStringLiteral("REGLEMENT_compta"));
    data::Query q = ctx_.conn.query(
        QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL AND %1 <> 0")
            .arg(reference, n.table(kPayments), n.col(kPayments, QStringLiteral("REGLEMENT_id"))),
        {enr});
    while (q.next()) refs.append(q.value(0).toLongLong());
    return refs;
}

RegistrationSaveResult RegistrationStore::save(const SaveRequest& request) {
    Registration& r = *request.registration;
    RegistrationSaveRequest save;
    save.sheet = request.panels;
    save.activityCode = sheet_.code;
    save.tillCode = sheet_.till();
    save.tillLabel = request.label;
    // A refund goes out of the till, its cancellation comes back in.
    save.traits.councilPays = sheet_.paymentStyle == PaymentStyle::Refunds;
    save.storeRegistration = [&](data::Record& row) { fill(row, r); };
    // The entries the payment lines pointed to before this save rewrites them, read inside its
    // transaction: the posting cancels those of dropped lines.
    QList<qint64> previousReferences;
    save.writeChildren = [&](qint64 enr) {
        previousReferences =
            ctx_.settings.withoutAccounting ? QList<qint64>() : storedEntryReferences(enr);
        writeParticipants(enr, r.participants);
        writeLines(enr, r.lines);
    };
    save.post = [&](qint64 enr, const QString& piece) {
        if (ctx_.settings.withoutAccounting)
            return;
        Registration posted = r;
        posted.enr = enr;
        PostingOutcome outcome;
        if (request.posting)
            outcome = request.posting->post(ctx_.conn, posted, request.label.trimmed(),
                                            piece.trimmed(), previousReferences);
        if (!outcome.posted)
            throw PostingRefused(outcome.message.isEmpty() ? kPostingFailed : outcome.message);
    };
    const QList<Participant> before = r.participants;
    try {
        RegistrationSaveResult result = request.editor->save(save);
        if (result.saved)
            r.enr = result.enr;
        else
            r.participants = before;
        return result;
    } catch (const PostingRefused& refused) {
        // The transaction is gone with everything it wrote; the edit stays open.
        r.participants = before;
        if (ctx_.services.message)
            ctx_.services.message->timedMsgBox(refused.message(), core::MsgKind::Ok,
                                               core::MsgAnswer::Ok, kPostingTitle, 30);
        RegistrationSaveResult result;
        result.enr = request.editor->enr();
        result.message = refused.message();
        return result;
    }
}

void RegistrationStore::remove(qint64 enr) {
    const SqlNames n(ctx_.conn.dialect());
    data::Transaction t = ctx_.conn.transaction();
    for (const auto& [table, column] :
         QList<QPair<QString, QString>>{{kParticipants, QStringLiteral("PARTICIPANT_id")},
                                        {kDetails, QStringLiteral("DETAIL_id")},
                                        {kPayments, QStringLiteral("REGLEMENT_id")}})
        ctx_.conn.exec(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(n.table(table), n.col(table, column)),
            {enr});
    ctx_.conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(n.table(kActivites), n.col(kActivites, QStringLiteral("Enr"))),
                   {enr});
    t.commit();
}

QList<Participant> matchSavedParticipants(QList<Participant> household,
                                          const QList<Participant>& saved) {
    QSet<int> used;
    for (Participant& person : household) {
        for (int i = 0; i < saved.size(); ++i) {
            const Participant& s = saved[i];
            const bool byKey = !s.table.isEmpty() && s.sourceEnr != 0;
            const bool match =
                byKey ? (sameText(s.table, person.table) && s.sourceEnr == person.sourceEnr)
                      : (s.type == person.type && s.name == person.name &&
                         s.firstNames == person.firstNames);
            if (!match || (byKey && used.contains(i)))
                continue;
            used.insert(i);
            person.ticked = true;
            person.tickets = s.tickets;
            person.note = s.note;
            person.savedEnr = s.savedEnr;
            break;
        }
    }
    // A saved participant the household no longer offers (a child gone from the reference year)
    // stays as saved, after the household, so that the next save does not lose it.
    for (int i = 0; i < saved.size(); ++i)
        if (!used.contains(i))
            household.append(saved[i]);
    return household;
}

}  // namespace qm::activity::framework
