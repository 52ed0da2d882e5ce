#include "activity/participants.h"

#include "rules/states.h"
#include "ui/model/dates/date_services.h"

#include <QList>

#include "activity/registration_mapping.h"
#include "activity/sql_names.h"
#include "activity/stamps.h"
#include "core/dates.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

using Person = HouseholdPerson;

Person personOf(const data::Query& q, const char* prefix, const char* tag, const char* type,
                const char* table) {
    const QString p = QString::fromLatin1(prefix);
    Person person;
    person.tag = QString::fromLatin1(tag);
    person.type = QString::fromUtf8(type);
    person.table = QString::fromLatin1(table);
    person.enr = q.integer(QStringLiteral("Enr"));
    person.genre = q.value(p + QStringLiteral("genre"));
    person.nom = q.text(p + QStringLiteral("nom"));
    person.prenoms = q.text(p + QStringLiteral("prenoms"));
    person.birth = q.date(p + QStringLiteral("date_naissance"));
    return person;
}

void fillRow(ActivityContext& ctx, ui::Panel& panel, int n, const Person& person) {
    const QString k = QString::number(n);
    auto set = [&](const char* field, const QString& value, const QVariant& tag = {}) {
        if (ui::PanelItem* item =
                panel.item(QStringLiteral("AD_") + QString::fromLatin1(field) + k)) {
            item->setValue(value);
            if (tag.isValid())
                item->setTag(tag);
        }
    };
    if (ui::PanelItem* check = panel.item(QStringLiteral("AD_check") + k)) {
        check->setVisible(true);
        check->setCaption(person.prenoms + QLatin1Char(' ') + person.nom);
    }
    set("genre", rules::titleText(person.genre),
        person.genre.isNull() ? QString() : person.genre.toString());
    set("nom", person.nom);
    set("prenoms", person.prenoms);
    set("type", person.type, person.tag);
    set("date_naissance", shortDate(person.birth));
    if (panel.exists(QStringLiteral("AD_table") + k)) {
        set("table", person.table);
        set("enr", QString::number(person.enr));
    }
    if (!person.dependant.isNull() && person.dependant.isValid())
        if (ui::PanelItem* item = panel.item(QStringLiteral("AD_a_charge") + k)) {
            item->setValue(ctx.rules.dependantLabel(person.dependant.toString()));
            item->setTag(person.dependant.toString());
            item->setVisible(true);
        }
    if (!person.situation.isNull() && person.situation.isValid())
        if (ui::PanelItem* item = panel.item(QStringLiteral("AD_situation") + k)) {
            item->setValue(ctx.rules.childSituationLabel(person.situation.toString()));
            item->setTag(person.situation.toString());
            item->setVisible(true);
        }
}

void resetRows(ui::Panel& panel) {
    for (ui::PanelItem* item : panel.items()) {
        const QString key = item->key();
        if (!key.contains(QStringLiteral("AD_")) && !key.contains(QStringLiteral("INVITE_")))
            continue;
        if (item->itemType() == ui::ItemType::Group)
            continue;
        if (ui::isTickType(item->itemType()))
            item->setChecked(false);
        else
            item->setValue(QString());
    }
    for (int n = 1;
         ui::PanelItem* check = panel.item(QStringLiteral("AD_check") + QString::number(n)); ++n) {
        check->setVisible(false);
        check->setExpanded(false);
        check->setChecked(false);
        check->setTag(false);
        for (const char* key : {"AD_a_charge", "AD_situation"})
            if (ui::PanelItem* item = panel.item(QString::fromLatin1(key) + QString::number(n)))
                item->setVisible(false);
    }
}

void applyAges(ui::Panel& panel, const QDate& at) {
    for (const char* prefix : {"AD_", "INVITE_", "ACCOMPAGNATEUR_"}) {
        const QString p = QString::fromLatin1(prefix);
        for (int n = 1;
             ui::PanelItem* check = panel.item(p + QStringLiteral("check") + QString::number(n));
             ++n) {
            if (!check->isVisible())
                continue;
            const QString k = QString::number(n);
            panel.setValue(
                p + QStringLiteral("age") + k,
                AgeBracketCaption(
                    core::readDate(panel.text(p + QStringLiteral("date_naissance") + k)), at));
        }
    }
}

void tell(ActivityContext& ctx, const QString& text) {
    if (ctx.services.message)
        ctx.services.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                          QStringLiteral("Participants"), 30);
}

}  // namespace

QString AgeBracketCaption(const QDate& birth, const QDate& at) {
    return ui::ageBracketCaption(birth, at);
}

Household ReadHousehold(ActivityContext& ctx, const QString& member,
                        const ParticipantOptions& options) {
    data::Connection& conn = ctx.conn;
    const SqlNames n(conn.dialect());
    const data::Dialect& d = conn.dialect();
    const QString od = QStringLiteral("OD");
    Household result;
    Person self;
    {
        data::Query q = conn.query(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10")
                .arg(n.col(od, QStringLiteral("Enr")), n.col(od, QStringLiteral("OD_matricule")),
                     n.col(od, QStringLiteral("OD_genre")), n.col(od, QStringLiteral("OD_prenoms")),
                     n.col(od, QStringLiteral("OD_nom")),
                     n.col(od, QStringLiteral("OD_date_naissance")),
                     n.col(od, QStringLiteral("OD_agence")),
                     n.col(od, QStringLiteral("OD_secteur")))
                .arg(n.table(od), d.equalsNoCase(n.col(od, QStringLiteral("OD_matricule")))),
            {member});
        if (!q.next())
            return result;
        self = personOf(q, "OD_", "OD", "Adhérent", "OD");
        result.member = q.text(QStringLiteral("OD_matricule"));
        result.agency = q.text(QStringLiteral("OD_agence"));
        result.sector = q.text(QStringLiteral("OD_secteur"));
    }
    result.found = true;
    result.name = self.prenoms + QLatin1Char(' ') + self.nom;
    if (options.withoutParticipants)
        return result;
    QString year = options.year;
    if (year.isEmpty())
        year = ctx.rules.referenceYearForDate(options.date);
    if (year.isEmpty())
        year = ctx.rules.referenceYearForDate(ctx.today());
    result.year = year;
    bool noSpouse = options.noSpouse;
    bool noChildren = options.noChildren;
    if (year.isEmpty()) {
        // Spouses and children are kept per reference year: without one only the member can
        // be listed, and the user is told why.
        noSpouse = noChildren = true;
        result.warning = QStringLiteral(
                             "Aucune année de référence ne couvre le %1 : seul l'adhérent "
                             "est proposé comme participant.")
                             .arg(shortDate(options.date.isValid() ? options.date : ctx.today()));
    } else if (ctx.rules.incomeAdultNotDependant(result.member, year)) {
        noSpouse = noChildren = true;
    }
    QList<Person>& household = result.persons;
    if (!options.childrenOnly) {
        if (!options.noMember)
            household.append(self);
        if (!noSpouse) {
            const QString t = QStringLiteral("CONJOINTS");
            data::Query q = conn.query(
                QStringLiteral("SELECT * FROM %1 WHERE %2 AND %3 = ? ORDER BY %4")
                    .arg(n.table(t), d.equalsNoCase(n.col(t, QStringLiteral("CONJOINT_matricule"))),
                         n.col(t, QStringLiteral("CONJOINT_annee")),
                         n.col(t, QStringLiteral("Enr"))),
                {result.member, year.toInt()});
            if (q.next()) {
                const Person spouse = personOf(q, "CONJOINT_", "C", "Conjoint", "CONJOINTS");
                if (!ctx.rules.familyMemberEligible(t, spouse.enr, options.date))
                    household.append(spouse);
            }
        }
    }
    if (!noChildren) {
        const QString t = QStringLiteral("ENFANTS");
        QList<Person> children;
        {
            data::Query q = conn.query(
                QStringLiteral("SELECT * FROM %1 WHERE %2 AND %3 = ? AND %4 = 0 ORDER BY %5, %6")
                    .arg(n.table(t), d.equalsNoCase(n.col(t, QStringLiteral("ENFANT_matricule"))),
                         n.col(t, QStringLiteral("ENFANT_annee")),
                         n.col(t, QStringLiteral("ENFANT_non_actif")),
                         n.col(t, QStringLiteral("ENFANT_date_naissance")),
                         n.col(t, QStringLiteral("Enr"))),
                {result.member, year.toInt()});
            while (q.next()) {
                Person child = personOf(q, "ENFANT_", "E", "Enfant", "ENFANTS");
                child.dependant = q.value(QStringLiteral("ENFANT_a_charge"));
                child.situation = q.value(QStringLiteral("ENFANT_situation"));
                children.append(child);
            }
        }
        for (const Person& child : children) {
            const bool window = (options.ageMin != 0 || options.ageMax != 0) &&
                                options.date.isValid() && child.birth.isValid();
            if (window) {
                const int age = std::max(0, core::ageAt(child.birth, options.date));
                const bool out = (options.ageMin != 0 && age < options.ageMin) ||
                                 (options.ageMax != 0 && age > options.ageMax);
                const bool admitted = options.anyAge && options.anyAgeSituation != 0 &&
                                      !child.situation.isNull() &&
                                      child.situation.toInt() == options.anyAgeSituation;
                if (out && !admitted)
                    continue;
            }
            if (options.dependantsOnly &&
                (child.dependant.isNull() || child.dependant.toInt() != 1))
                continue;
            if (!options.anyAge && ctx.rules.familyMemberEligible(t, child.enr, options.date))
                continue;
            household.append(child);
        }
    }
    return result;
}

ParticipantsResult LoadParticipantsPanel(ActivityContext& ctx, ui::Panel& panel,
                                         const QString& member, const ParticipantOptions& options) {
    data::Connection& conn = ctx.conn;
    const Household found = ReadHousehold(ctx, member, options);
    ParticipantsResult result;
    if (!found.found)
        return result;
    result.found = true;
    result.member = found.member;
    result.year = found.year;
    result.warning = found.warning;
    const QString& name = found.name;
    ShowMemberFlag(conn, result.member, panel);
    if (ui::PanelItem* item = panel.item(QStringLiteral("ACTIVITE_agence"))) {
        item->setValue(found.agency);
        item->setVisible(!found.agency.isEmpty());
    }
    if (ui::PanelItem* item = panel.item(QStringLiteral("OD_secteur"))) {
        item->setValue(found.sector);
        item->setVisible(!found.sector.isEmpty());
    }

    if (!options.withoutParticipants) {
        resetRows(panel);
        const QList<Person>& household = found.persons;
        int rows = 0;
        while (panel.exists(QStringLiteral("AD_check") + QString::number(rows + 1))) ++rows;
        const int shown = std::min(rows, int(household.size()));
        for (int i = 0; i < shown; ++i) fillRow(ctx, panel, i + 1, household[i]);
        result.listed = shown;
        if (household.size() > rows) {
            QStringList left;
            for (int i = rows; i < household.size(); ++i)
                left << household[i].prenoms + QLatin1Char(' ') + household[i].nom;
            const QString text =
                QStringLiteral(
                    "Le foyer compte %1 personnes mais la fiche n'en affiche que %2 : "
                    "%3 ne peut être inscrit ici.")
                    .arg(household.size())
                    .arg(rows)
                    .arg(left.join(QStringLiteral(", ")));
            result.warning =
                result.warning.isEmpty() ? text : result.warning + QLatin1Char('\n') + text;
        }
        if (ui::PanelItem* group = panel.item(QStringLiteral("AD"))) {
            group->setExpanded(true);
            group->setVisible(true);
        }
        for (const char* key : {"INVITES", "ACCOMPAGNATEUR"})
            if (ui::PanelItem* group = panel.item(QString::fromLatin1(key)))
                group->setVisible(true);
        QDate at = options.agesDate;
        if (!at.isValid())
            at = core::readDate(panel.exists(QStringLiteral("ACTIVITE_date_debut"))
                                    ? panel.text(QStringLiteral("ACTIVITE_date_debut"))
                                    : panel.text(QStringLiteral("ACTIVITE_inscription")));
        applyAges(panel, at);
        if (!result.warning.isEmpty())
            tell(ctx, result.warning);
    }
    if (ui::PanelItem* item = panel.item(QStringLiteral("ACTIVITE_od"))) {
        item->setValue(name);
        if (item->itemType() == ui::ItemType::Heading)
            item->setCaption(name);
    }
    panel.setValue(QStringLiteral("ACTIVITE_matricule"), result.member);
    return result;
}

ParticipantCounts SummariseParticipants(ui::Panel& panel, const QString& mode, bool withGuests,
                                        bool withCompanions) {
    ParticipantCounts c;
    if (withGuests)
        c.guests = 0;
    if (withCompanions)
        c.companions = 0;
    const bool viewing = mode == kView;
    for (int n = 1;
         ui::PanelItem* check = panel.item(QStringLiteral("AD_check") + QString::number(n)); ++n) {
        if (!check->isChecked())
            continue;
        const QString type = panel.text(QStringLiteral("AD_type") + QString::number(n));
        if (type == QStringLiteral("Adhérent") || type == QStringLiteral("Conjoint"))
            ++c.adults;
        else if (type == QStringLiteral("Enfant"))
            ++c.children;
        c.table = panel.text(QStringLiteral("AD_table") + QString::number(n));
        c.enr = panel.text(QStringLiteral("AD_enr") + QString::number(n)).toLongLong();
    }
    if (c.guests)
        for (int n = 1;
             ui::PanelItem* check = panel.item(QStringLiteral("INVITE_check") + QString::number(n));
             ++n)
            if (check->isChecked())
                ++*c.guests;
    if (c.companions)
        for (int n = 1; ui::PanelItem* check =
                            panel.item(QStringLiteral("ACCOMPAGNATEUR_check") + QString::number(n));
             ++n)
            if (check->isChecked())
                ++*c.companions;

    if (ui::PanelItem* group = panel.item(QStringLiteral("AD"))) {
        if (c.adults + c.children == 0) {
            group->setImage(QString());
            if (viewing)
                group->setVisible(false);
        } else {
            group->setImage(QStringLiteral("Participant"));
        }
    }
    auto part = [](int count, const char* word) {
        return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word) +
               (count > 1 ? QStringLiteral("s") : QString());
    };
    QStringList parts;
    if (c.adults)
        parts << part(c.adults, "adulte");
    if (c.children)
        parts << part(c.children, "enfant");
    if (c.guests && *c.guests)
        parts << part(*c.guests, "invité");
    if (c.companions && *c.companions)
        parts << part(*c.companions, "accompagnateur");
    auto group = [&](const char* key, const std::optional<int>& count, bool expandWhenTicked) {
        ui::PanelItem* item = count ? panel.item(QString::fromLatin1(key)) : nullptr;
        if (!item)
            return;
        if (*count) {
            item->setImage(QStringLiteral("Participant"));
            if (expandWhenTicked)
                item->setExpanded(true);
        } else {
            item->setImage(QString());
            item->setExpanded(false);
            if (viewing)
                item->setVisible(false);
        }
    };
    group("INVITES", c.guests, true);
    group("ACCOMPAGNATEUR", c.companions, false);
    c.caption =
        parts.isEmpty() ? QStringLiteral("Aucun participant") : parts.join(QStringLiteral(" et "));
    if (ui::PanelItem* item = panel.item(QStringLiteral("PARTICIPANTS")))
        item->setCaption(c.caption);
    return c;
}

}  // namespace qm::activity

namespace qm::activity {

namespace {

const QString kParticipants = QStringLiteral("ACTIVITES_participants");

QString typeCodeOf(const QString& rowTag) {
    return rowTag == QStringLiteral("OD") ? QStringLiteral("O") : rowTag;
}

}  // namespace

void SaveParticipantRows(data::Connection& conn, qint64 enr, const ui::Panel& panel) {
    const SqlNames n(conn.dialect());
    conn.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
            .arg(n.table(kParticipants), n.col(kParticipants, QStringLiteral("PARTICIPANT_id"))),
        {enr});
    const data::TableDef& def = *data::Catalogue::instance().table(kParticipants);
    int line = 0;
    for (int r = 1;
         const ui::PanelItem* check = panel.item(QStringLiteral("AD_check") + QString::number(r));
         ++r) {
        if (!check->isChecked())
            continue;
        const QString k = QString::number(r);
        const ui::PanelItem* type = panel.item(QStringLiteral("AD_type") + k);
        const ui::PanelItem* genre = panel.item(QStringLiteral("AD_genre") + k);
        data::Record row(def);
        row.setValue(QStringLiteral("PARTICIPANT_id"), enr);
        row.setValue(QStringLiteral("PARTICIPANT_ligne"), ++line);
        row.setValue(QStringLiteral("PARTICIPANT_selection"), true);
        row.setValue(QStringLiteral("PARTICIPANT_type"),
                     typeCodeOf(type ? type->tag().toString() : QString()));
        if (genre && !genre->tag().toString().isEmpty())
            row.setValue(QStringLiteral("PARTICIPANT_genre"), genre->tag().toString());
        row.setValue(QStringLiteral("PARTICIPANT_nom"),
                     panel.text(QStringLiteral("AD_nom") + k).left(50));
        row.setValue(QStringLiteral("PARTICIPANT_prenoms"),
                     panel.text(QStringLiteral("AD_prenoms") + k).left(50));
        const QDate birth = core::readDate(panel.text(QStringLiteral("AD_date_naissance") + k));
        if (birth.isValid())
            row.setValue(QStringLiteral("PARTICIPANT_date_naissance"), birth);
        if (panel.exists(QStringLiteral("AD_table") + k)) {
            row.setValue(QStringLiteral("PARTICIPANT_table"),
                         panel.text(QStringLiteral("AD_table") + k));
            row.setValue(QStringLiteral("PARTICIPANT_enr"),
                         panel.text(QStringLiteral("AD_enr") + k).toLongLong());
        }
        row.insert(conn);
    }
}

void TickSavedParticipants(data::Connection& conn, qint64 enr, ui::Panel& panel) {
    const SqlNames n(conn.dialect());
    data::Query q = conn.query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
            .arg(n.col(kParticipants, QStringLiteral("PARTICIPANT_type")),
                 n.col(kParticipants, QStringLiteral("PARTICIPANT_nom")),
                 n.col(kParticipants, QStringLiteral("PARTICIPANT_prenoms")),
                 n.table(kParticipants), n.col(kParticipants, QStringLiteral("PARTICIPANT_id"))),
        {enr});
    while (q.next()) {
        for (int r = 1;
             ui::PanelItem* check = panel.item(QStringLiteral("AD_check") + QString::number(r));
             ++r) {
            const QString k = QString::number(r);
            const ui::PanelItem* type = panel.item(QStringLiteral("AD_type") + k);
            if (check->isVisible() && type &&
                typeCodeOf(type->tag().toString()) == q.value(0).toString() &&
                panel.text(QStringLiteral("AD_nom") + k) == q.value(1).toString() &&
                panel.text(QStringLiteral("AD_prenoms") + k) == q.value(2).toString()) {
                check->setChecked(true);
                break;
            }
        }
    }
}

}  // namespace qm::activity
