#include <QCoreApplication>
#include <QTextStream>

#include "app/demo/demo_data.h"

// quilmera-demo <dossier>: makes the demo data folder that scripts/run opens.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "Usage : quilmera-demo <dossier des données de démonstration>\n";
        return 2;
    }
    const qm::app::demo::DemoResult r = qm::app::demo::buildDemoData(args.first());
    (r.ok ? out : err) << r.message << "\n";
    if (r.created)
        out << "Voir " << qm::app::demo::demoNoteFile(args.first())
            << " pour les utilisateurs et leurs mots de passe.\n";
    return r.ok ? 0 : 1;
}
