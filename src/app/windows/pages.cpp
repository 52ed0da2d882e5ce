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
#include "rules/activity_registry/activity_registry.h"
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

// The entries of the modules a page lists under a heading, from the activity registry, and the
// page's own items that are no module (never shown), each before the entry it precedes.
struct PageItem {
    const char* key;
    const char* caption;
    int before;
};

static void addModuleEntries(ui::Panel& panel, const ShellContext& ctx, rules::ModulePage page,
                             rules::ModuleGroup group,
                             std::initializer_list<PageItem> others = {}) {
    const auto add = [&](const QString& key, const QString& caption) {
        panel.add(T::ClickableHeading, key, caption, 1)->setVisible(moduleShown(ctx, caption));
    };
    for (const rules::ModulePageEntry& e : rules::modulePageEntries(page, group)) {
        for (const PageItem& o : others)
            if (o.before == e.navigatorId)
                add(QString::fromUtf8(o.key), QString::fromUtf8(o.caption));
        add(QString::number(e.navigatorId), e.caption);
    }
}

void PageForm::buildModules() {
    using rules::ModuleGroup;
    const rules::ModulePage page = rules::ModulePage::Sheets;
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Top);
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Facturations"), 0);
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Invoicing,
                     {{"1007", " Adhésion", 1025},
                      {"1014", " Bibliothèque", 1009},
                      {"", " Vidéothèque du CE", 1013}});
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Remboursements"), 0);
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Refunds);
    panel_.add(T::Heading, {}, QStringLiteral("Evénementiels"), 0);
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Events);
    panel_.add(T::Separator, {}, {}, 0);
    panel_.add(T::ClickableHeading, QStringLiteral("1"), QStringLiteral(" Fermer"), 0);
}

void PageForm::buildSettings() {
    using rules::ModuleGroup;
    const rules::ModulePage page = rules::ModulePage::Settings;
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Facturations"), 0);
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Invoicing, {{"4621", " Adhésion", 4766}});
    panel_.add(T::Heading, {}, QStringLiteral("Modules de Remboursements"), 0);
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Refunds);
    panel_.add(T::Heading, {}, QStringLiteral("Modules Evénementiels"), 0);
    addModuleEntries(panel_, ctx_, page, ModuleGroup::Events);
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
