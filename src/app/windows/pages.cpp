#include "app/windows/pages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/ini_user_settings.h"
#include "app/menus.h"
#include "core/services/user_settings.h"
#include "ui/model/commands/command_modes.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::app::windows {

namespace {

namespace T = ui::ItemType;

const QString kTagline = QStringLiteral("La gestion des comités d'entreprise et des collectivités");

QWidget* titleBand(const QString& caption, QWidget* parent) {
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("titleBand"));
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, QColor(0x2f, 0x5d, 0x8a));
    p.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(p);
    auto* layout = new QVBoxLayout(band);
    auto* title = new QLabel(caption, band);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    title->setFont(f);
    auto* tagline = new QLabel(kTagline, band);
    layout->addWidget(title);
    layout->addWidget(tagline);
    return band;
}

// The description box: a double click asks for the file to be edited.
class DescriptionBox : public QTextBrowser {
public:
    DescriptionBox(std::function<void()> onDoubleClick, QWidget* parent)
        : QTextBrowser(parent), onDoubleClick_(std::move(onDoubleClick)) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        onDoubleClick_();
    }

private:
    std::function<void()> onDoubleClick_;
};

struct Tile {
    const char* key;
    const char* caption;
    const char* tooltip;
    const char* text;
};

}  // namespace

PageForm::PageForm(Kind kind, ShellContext& context, QWidget* parent)
    : ui::SheetBase(nullptr), kind_(kind), ctx_(context) {
    widget_ = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    QString caption;
    switch (kind) {
        case Kind::Home:
            caption = QStringLiteral("  Quilmera");
            setNavigatorId(1);
            break;
        case Kind::Modules:
            caption = QStringLiteral("  Modules");
            setNavigatorId(1000);
            break;
        case Kind::Settings:
            caption = QStringLiteral("  Paramétrage");
            setNavigatorId(4500);
            break;
        case Kind::Tables:
            caption = QStringLiteral("  Tables");
            setNavigatorId(5000);
            break;
    }
    layout->addWidget(titleBand(caption, widget_));
    view_ = new ui::PanelView(&panel_, ui::PanelView::ViewStyle::Record, widget_);
    view_->setObjectName(QStringLiteral("pagePanel"));
    if (kind == Kind::Modules) {
        // The list keeps its width; the description takes the rest of the page.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        view_->setFixedWidth(280);
        row->addWidget(view_);
        description_ = new DescriptionBox([this] { editDescription(); }, widget_);
        description_->setObjectName(QStringLiteral("RichTextBox1"));
        description_->setOpenLinks(false);
        row->addWidget(description_, 1);
        layout->addLayout(row, 1);
        openFile_ = [](const QString& path) {
            return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
        };
        connect(view_, &QAbstractItemView::entered, this,
                [this](const QModelIndex& index) { showDescription(view_->itemAt(index)); });
    } else {
        layout->addWidget(view_, 1);
    }
    // The page goes with its window.
    setParent(widget_);

    switch (kind) {
        case Kind::Home:
            buildHome();
            break;
        case Kind::Modules:
            buildModules();
            break;
        case Kind::Settings:
            buildSettings();
            break;
        case Kind::Tables:
            buildTables();
            break;
    }
    connect(&panel_, &ui::Panel::clicked, this, &PageForm::onClicked);
    // Every page opens unfolded: the modules show under their headings; the home page's tiles
    // never fold.
    for (ui::PanelItem* item : panel_.items()) item->setExpanded(true);
}

PageForm::~PageForm() = default;

void PageForm::buildHome() {
    static const Tile tiles[] = {
        {"100", " Adhérents et Ayants droit", "Gestion des adhérents",
         "Gère les informations liées aux adhérents, aux conjoints/concubins et aux enfants.\n"
         "Les informations sont regroupées dans différentes catégories que vous pouvez "
         "sélectionner à tout moment.\n"},
        {"1000", " Modules", "Inscriptions aux activités",
         "Saisie des informations concernant les inscriptions avec calcul automatique du Coût "
         "Famille et de la Participation CE.\n"
         "La gestion des règlements vous permet de saisir plusieurs règlements ou l'affichage "
         "d'un échéancier.\n"},
        {"1400", " Ventes", "",
         "Facturation de ventes d'articles dont le CE a effectué l'achat pour faire profiter "
         "l'ouvrant-droit du Tarif CE.\n"},
        {"1500", " Encaissements", "",
         "Aperçu des opérations d'encaissement par mode de règlements.\n"
         "Le bornage de dates permet une visualisation adéquate.\n"},
        {"1700", " Etat du stock", "",
         "Affichage des entrées/sorties des tickets avec regroupement des activités avec "
         "tickets.\n"},
        {"3000", " Statistiques", "",
         "Affichage d'un tableau croisé dynamique des types de participants, du Coût Famille, "
         "de la Participation CE et du Coût de l'Activité.\n"
         "Des graphiques personnalisables sont automatiquement réalisés.\n"},
        {"2000", " Requêtes", "",
         "Des requêtes dynamiques et multi-critères seront réalisées par de simples clics.\n"
         "Une fois la requête exécutée, vous pouvez réaliser un publipostage avec des modèles "
         "personnalisés Word ou LibreOffice.\n"},
    };
    const bool modulesOnly = ctx_.user.modulesOnly;
    for (const Tile& t : tiles) {
        const QString key = QString::fromUtf8(t.key);
        ui::PanelItem* tile = panel_.add(T::ClickableHeading, key, QString::fromUtf8(t.caption), 0);
        tile->setTooltip(QString::fromUtf8(t.tooltip));
        tile->setEnabled(!modulesOnly || key == QLatin1String("100") ||
                         key == QLatin1String("1000"));
        const QString text = QString::fromUtf8(t.text).trimmed();
        for (const QString& line : text.split(QLatin1Char('\n')))
            panel_.add(T::Heading, {}, QStringLiteral("   ") + line, 1)
                ->setEnabled(tile->isEnabled());
    }
    panel_.add(T::Separator, {}, {}, 0);
    panel_.add(T::ClickableHeading, QStringLiteral("ID_Quitter"), QStringLiteral(" Quitter"), 0)
        ->setTooltip(QStringLiteral("Quitter l'application Quilmera"));
}

// The module items show for the modules the user has switched on.
static bool moduleShown(const ShellContext& ctx, const QString& caption) {
    const QString name = caption.trimmed();
    for (const QString& m : moduleList())
        if (m.compare(name, Qt::CaseInsensitive) == 0)
            return ctx.userSettings && isSwitchOn(ctx.userSettings->value(kActivitesSection, m));
    return false;
}

void PageForm::buildModules() {
    const auto module = [this](const char* key, const char* caption) {
        const QString c = QString::fromUtf8(caption);
        panel_.add(T::ClickableHeading, QString::fromUtf8(key), c, 1)
            ->setVisible(moduleShown(ctx_, c));
    };
    module("1033", " Médiathèque");
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Facturations"), 0);
    for (const auto& [k, c] : {std::pair{"1008", " Abonnement"},
                               {"1030", " Activités Culturelles"},
                               {"1007", " Adhésion"},
                               {"1025", " ANCV"},
                               {"1014", " Bibliothèque"},
                               {"1009", " Billetterie"},
                               {"1019", " Billetterie avec Tickets"},
                               {"1050", " Bricolage"},
                               {"1027", " CESU"},
                               {"1002", " Cinéma"},
                               {"1032", " Facturations"},
                               {"1018", " Labos photos"},
                               {"1020", " Locations immobilières"},
                               {"1021", " Locations de véhicules"},
                               {"1001", " Loisirs de courte durée"},
                               {"1006", " Mutuelles"},
                               {"1004", " Piscine"},
                               {"1031", " Prêts au personnel"},
                               {"1023", " Séjours enfant"},
                               {"1022", " Séjours famille"},
                               {"1005", " Tickets repas"},
                               {"1028", " Tourisme"},
                               {"1003", " Vacances famille"},
                               {"1012", " Vacances jeunes"}})
        module(k, c);
    panel_.add(T::ClickableHeading, {}, QStringLiteral(" Vidéothèque du CE"), 1)->setVisible(false);
    module("1013", " Voyages");
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Remboursements"), 0);
    for (const auto& [k, c] : {std::pair{"1029", " BAFA"},
                               {"1010", " Centre aéré"},
                               {"1011", " Licences sportives"},
                               {"1051", " Multi-activités"},
                               {"1017", " Remboursements"},
                               {"1026", " Stages jeunes"}})
        module(k, c);
    panel_.add(T::Heading, {}, QStringLiteral("Evénementiels"), 0);
    module("1016", " Bons d'achat");
    panel_.add(T::Separator, {}, {}, 0);
    panel_.add(T::ClickableHeading, QStringLiteral("1"), QStringLiteral(" Fermer"), 0);
}

void PageForm::buildSettings() {
    const auto module = [this](const char* key, const char* caption) {
        const QString c = QString::fromUtf8(caption);
        panel_.add(T::ClickableHeading, QString::fromUtf8(key), c, 1)
            ->setVisible(moduleShown(ctx_, c));
    };
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Facturations"), 0);
    for (const auto& [k, c] : {std::pair{"4641", " Abonnement"},
                               {"4771", " Activités Culturelles"},
                               {"4621", " Adhésion"},
                               {"4766", " ANCV"},
                               {"4661", " Billetterie"},
                               {"4662", " Billetterie avec Tickets"},
                               {"4774", " Billetteries"},
                               {"4790", " Bricolage"},
                               {"4768", " CESU"},
                               {"4521", " Cinéma"},
                               {"4792", " Conciergerie"},
                               {"4773", " Facturations"},
                               {"4522", " Labos photos"},
                               {"4761", " Locations immobilières"},
                               {"4762", " Locations de véhicules"},
                               {"4501", " Loisirs de courte durée"},
                               {"4601", " Mutuelles"},
                               {"4561", " Piscine"},
                               {"4772", " Prêts au personnel"},
                               {"4764", " Séjours enfant"},
                               {"4763", " Séjours famille"},
                               {"4581", " Tickets repas"},
                               {"4769", " Tourisme"},
                               {"4541", " Vacances famille"},
                               {"4721", " Vacances jeunes"},
                               {"4741", " Voyages"}})
        module(k, c);
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Remboursements"), 0);
    for (const auto& [k, c] : {std::pair{"4770", " BAFA"},
                               {"4681", " Centre aéré"},
                               {"4701", " Licences sportives"},
                               {"4791", " Multi-activités"},
                               {"4760", " Remboursements"},
                               {"4767", " Stages jeunes"}})
        module(k, c);
    panel_.add(T::Heading, {}, QStringLiteral("Modules Evénementiels"), 0);
    for (const auto& [k, c] :
         {std::pair{"4801", " Bons d'achat"}, {"4775", " Partner Jouet"}, {"4776", " Médiathèque"}})
        module(k, c);
    panel_.add(T::Separator, {}, {}, 0);
    panel_.add(T::ClickableHeading, QStringLiteral("ID_Quitter"), QStringLiteral(" Quitter"), 0);
}

void PageForm::buildTables() {
    for (const auto& [k, c] :
         {std::pair{"5002", " Organisme"}, {"5004", " Mode de Règlements"}, {"5008", " Articles"}})
        panel_.add(T::ClickableHeading, QString::fromUtf8(k), QString::fromUtf8(c), 0);
    panel_.add(T::Heading, {}, QStringLiteral("Paramétrage des Ayants droit"), 0);
    for (const auto& [k, c] : {std::pair{"5003", " Référence Impôts Revenus"},
                               {"5005", " Situation des Conjoints"},
                               {"5006", " Situation des Enfants"},
                               {"5007", " Enfants à Charge"}})
        panel_.add(T::ClickableHeading, QString::fromUtf8(k), QString::fromUtf8(c), 1);
    panel_.add(T::ClickableHeading, QStringLiteral("5001"), QStringLiteral(" Commissions"), 0);
    panel_.add(T::Separator, {}, {}, 0);
    panel_.add(T::ClickableHeading, QStringLiteral("ID_Quitter"), QStringLiteral(" Quitter"), 0);
}

namespace {

// "<caption>.rtf" in the RTF folder, or beside the program's working folder when none is set.
QString descriptionPath(const QString& folder, const QString& name) {
    const QString file = name + QStringLiteral(".rtf");
    return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

}  // namespace

std::optional<QString> rtfAsHtml(const QString& path) {
    QProcess unrtf;
    unrtf.setProgram(QStringLiteral("unrtf"));
    unrtf.setArguments({QStringLiteral("--html"), QFileInfo(path).absoluteFilePath()});
    unrtf.start(QIODevice::ReadOnly);
    if (!unrtf.waitForFinished(10000)) {
        unrtf.kill();
        unrtf.waitForFinished();
        return std::nullopt;
    }
    if (unrtf.exitStatus() != QProcess::NormalExit || unrtf.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

void PageForm::showDescription(ui::PanelItem* item) {
    if (!description_ || !item)
        return;
    const QString path =
        descriptionPath(ctx_.settings.text(QStringLiteral("RTF")), item->caption().trimmed());
    if (path == descriptionFile_)
        return;
    descriptionFile_ = path;
    // A module without a description shows none, never the one of the module before it.
    std::optional<QString> html;
    if (QFileInfo(path).isFile())
        html = rtfAsHtml(path);
    if (html)
        description_->setHtml(*html);
    else
        description_->clear();
}

bool PageForm::editDescription() {
    if (!description_ || descriptionFile_.isEmpty())
        return false;
    if (!QFileInfo::exists(descriptionFile_)) {
        const QString model =
            descriptionPath(ctx_.settings.text(QStringLiteral("RTF")), QStringLiteral("Modèle"));
        if (QFileInfo(model).isFile())
            QFile::copy(model, descriptionFile_);
    }
    if (!QFileInfo(descriptionFile_).isFile() || !openFile_)
        return false;
    return openFile_(descriptionFile_);
}

void PageForm::onMenuRefresh() {
    if (!ctx_.commands)
        return;
    ui::listStandardCommands(*ctx_.commands, false);
    if (ctx_.commandsChanged)
        ctx_.commandsChanged();
}

void PageForm::onClicked(ui::PanelItem* item) {
    const QString key = item->key();
    if (key.isEmpty())
        return;
    if (key == QLatin1String("ID_Quitter")) {
        if (ctx_.dispatch)
            ctx_.dispatch(key, false);
        return;
    }
    bool number = false;
    const int id = key.toInt(&number);
    if (!number || !ctx_.selectNavigatorItem)
        return;
    if (kind_ == Kind::Home)
        QApplication::processEvents();
    ctx_.selectNavigatorItem(id);
}

QWidget* makeUnavailablePage(const QString& itemText, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(titleBand(QStringLiteral("  ") + itemText, page));
    auto* text = new QLabel(
        QStringLiteral("La fenêtre « %1 » n'est pas disponible dans cette version de Quilmera.")
            .arg(itemText),
        page);
    text->setObjectName(QStringLiteral("unavailableText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}

HostedForm makePage(PageForm::Kind kind, ShellContext& context, QWidget* parent) {
    auto* page = new PageForm(kind, context, parent);
    return {page->widget(), page, nullptr};
}

}  // namespace qm::app::windows
