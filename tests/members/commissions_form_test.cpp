// The commissions window's form: rows saved through the list commands, and the rows it refuses.
#include <gtest/gtest.h>

#include "core/services/scripted_message_service.h"
#include "members/statistics/commissions_form.h"
#include "reference_fixture.h"

using namespace qm;

namespace {

class CommissionsFormTest : public test::ReferenceDb {
protected:
    std::unique_ptr<members::statistics::CommissionsForm> openForm() {
        auto form =
            std::make_unique<members::statistics::CommissionsForm>(conn(), services.services());
        form->start();
        return form;
    }
    // A new row typed and saved; the message shown, empty when none.
    QString save(members::LookupTableForm& form, const QString& id, const QString& rank,
                 const QString& label, const QString& module = {}) {
        services.message.clear();
        run(form, "ID_Nouveau");
        type(form, "COMMISSION_id", id);
        type(form, "COMMISSION_rang", rank);
        type(form, "COMMISSION_libelle", label);
        if (!module.isEmpty())
            choose(form, "COMMISSION_activite", module);
        run(form, "ID_Enregistrer");
        const QString said = services.message.count() ? services.message.lastText() : QString();
        if (!form.mode().isEmpty())
            run(form, "ID_Annuler");
        return said;
    }
};

TEST_P(CommissionsFormTest, SavesRowsAndRefusesWhatWouldBeStoredWrong) {
    auto form = openForm();
    EXPECT_EQ(save(*form, " 12 ", "", "Culture"), QString());
    EXPECT_EQ(scalar("SELECT COMMISSION_id FROM COMMISSIONS").toInt(), 12);
    EXPECT_EQ(scalar("SELECT COMMISSION_rang FROM COMMISSIONS").toInt(), 0);
    EXPECT_EQ(save(*form, "12", "1", "Spectacles", "Billetterie"), QString());

    const struct {
        const char* id;
        const char* rank;
        QString label;
        const char* said;
    } refused[] = {
        {"abc", "1", "X", "Le N° de commission doit être un nombre entier."},
        {"12", "1,5", "X", "Le N° de rang doit être un nombre entier."},
        {"12", "1", "Doublon", "La commission 12 a déjà une ligne de rang 1."},
        {"13", "0", QString(51, QChar('L')), "Le libellé dépasse 50 caractères."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.said);
        EXPECT_EQ(save(*form, QString::fromUtf8(r.id), QString::fromUtf8(r.rank), r.label),
                  QString::fromUtf8(r.said));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMMISSIONS"), 2);
    EXPECT_EQ(form->rows().rowCount(), 2);

    // A module the statistics do not read is saved, with a notice.
    const QString notice = save(*form, "12", "2", "Bricolage", QStringLiteral("Bricolage"));
    EXPECT_TRUE(notice.contains(QString::fromUtf8("n'est pas repris par les statistiques")))
        << qPrintable(notice);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMMISSIONS"), 3);
}

QM_ON_EVERY_ENGINE(CommissionsFormTest);

}  // namespace
