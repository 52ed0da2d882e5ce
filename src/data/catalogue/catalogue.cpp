#include "data/catalogue/catalogue.h"

#include "data/catalogue/table_definitions.h"

namespace qm::data {

namespace {

const TableDef* findIn(const QList<TableDef>& list, const QString& name) {
    for (const TableDef& t : list)
        if (t.name == name) return &t;
    for (const TableDef& t : list)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace

Catalogue::Catalogue() {
    gestion_ = {
        defineTable_COMMISSIONS(),
        defineTable_LICENCE(),
        defineTable_LC_numeros(),
        defineTable_LOCKED(),
        defineTable_ORGANISMES(),
        defineTable_MODES_reglement(),
        defineTable_PIECES(),
        defineTable_REFERENCES_ir(),
        defineTable_SAISONS(),
        defineTable_UTILISATEURS(),
        defineTable_VBA(),
        defineTable_OPTIONS(),
        defineTable_OD(),
        defineTable_CONJOINTS(),
        defineTable_CONJOINTS_situation(),
        defineTable_ENFANTS(),
        defineTable_ENFANTS_a_charge(),
        defineTable_ENFANTS_situation(),
        defineTable_REVENUS(),
        defineTable_ABONNEMENTS(),
        defineTable_ABONNEMENTS_tarif(),
        defineTable_ACD(),
        defineTable_ACTIVITES(false),
        defineTable_ACTIVITES_participants(false),
        defineTable_ACTIVITES_details(false),
        defineTable_ACTIVITES_reglements(false),
        defineTable_ACTIVITES_organismes(false),
        defineTable_ACTIVITES(true),
        defineTable_ACTIVITES_participants(true),
        defineTable_ACTIVITES_details(true),
        defineTable_ACTIVITES_reglements(true),
        defineTable_ACTIVITES_organismes(true),
        defineTable_ACTIVITES_articles(),
        defineTable_ANCV(),
        defineTable_ARTICLES(),
        defineTable_BAFA(),
        defineTable_BILLETTERIES(),
        defineTable_BILLETTERIES_tickets(),
        defineTable_BONSACHAT(),
        defineTable_CAERES(),
        defineTable_CAISSES(),
        defineTable_CD(),
        defineTable_CINEMAS(),
        defineTable_CONCIERGERIE(),
        defineTable_FACTURATIONS(),
        defineTable_LOCATIONS(),
        defineTable_LS(),
        defineTable_MA(),
        defineTable_MA2(),
        defineTable_MEDIA_articles(),
        defineTable_MEDIA_parametres(),
        defineTable_MEDIA_tarifs(),
        defineTable_MUTUELLES(),
        defineTable_MUTUELLES_tarif(),
        defineTable_PHOTOS(),
        defineTable_PISCINES(),
        defineTable_PRETS(),
        defineTable_REMBTS(),
        defineTable_RESTAURANTS(),
        defineTable_RESTAURANTS_pointage(),
        defineTable_SE(),
        defineTable_SF(),
        defineTable_SJ(),
        defineTable_SPECTACLES(),
        defineTable_VE(),
        defineTable_VEHICULES(),
        defineTable_VF_formules(),
        defineTable_VF_grille(),
        defineTable_VF_grilles(),
        defineTable_VF_plafonds(),
        defineTable_VOYAGES(),
        defineTable_VOYAGES_tarif(),
        defineTable_VOYAGES_tarif2(),
        defineTable_BSPECTACLES(),
        defineTable_BSPECTACLES_tarif(),
        defineTable_BSPECTACLES_achat(),
        defineTable_PARTNERJOUET(),
        defineTable_BRICOLAGE(),
    };
    gestion_ += additionalGestionTables();
    compta_ = {defineTable_DOSSIERS(), defineTable_LOCKED_Compta()};
    compta_ += additionalComptaTables();
    for (TableDef& t : compta_) t.db = Db::Compta;
}

const Catalogue& Catalogue::instance() {
    static const Catalogue catalogue;
    return catalogue;
}

const TableDef* Catalogue::table(const QString& name, Db db) const {
    return findIn(tables(db), name);
}

const ColumnDef* Catalogue::column(const QString& tableName, const QString& columnName,
                                   Db db) const {
    const TableDef* t = table(tableName, db);
    return t ? t->column(columnName) : nullptr;
}

int maxTextLength(const QString& table, const QString& column, Db db) {
    const ColumnDef* c = Catalogue::instance().column(table, column, db);
    return c && c->type == ColumnType::Text ? c->size : 0;
}

}  // namespace qm::data
