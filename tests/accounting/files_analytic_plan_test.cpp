#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "accounting/files/analytic_plan_tree.h"

using namespace qm::accounting;

namespace {

QString writePlan(const QTemporaryDir& dir, const QByteArray& xml) {
    const QString path = dir.filePath(QStringLiteral("Quilmera 2025.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    return path;
}

// "name=value" for a leaf, "name" for a node, indented by two spaces per level.
QStringList shape(const QList<PlanRow>& rows) {
    QStringList out;
    for (const PlanRow& r : rows)
        out << QString(r.level * 2, QLatin1Char(' ')) + r.name +
                   (r.leaf ? QStringLiteral("=") + r.value : QString());
    return out;
}

TEST(AnalyticPlanRows, TreeOfTheDocumentAfterItsDeclaration) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray xml;
        QStringList rows;
    };
    const QList<Case> cases{
        {"two sections of values",
         "<?xml version=\"1.0\"?>\n<Plan>\n <Section><Code>A01</Code><Libellé>Sorties</Libellé>"
         "<Budget>1000</Budget><Plafond>200</Plafond></Section>\n <Section><Code>A02</Code>"
         "<Libellé>Noël</Libellé></Section>\n</Plan>",
         {"Plan", "  Section", "    Code=A01", "    Libellé=Sorties", "    Budget=1000",
          "    Plafond=200", "  Section", "    Code=A02", "    Libellé=Noël"}},
        {"an empty element is a node with nothing under it",
         "<?xml version=\"1.0\"?><Plan><Vide/><Code>X</Code></Plan>",
         {"Plan", "  Vide", "  Code=X"}},
        {"an element holding one element shows as a leaf with its text",
         "<?xml version=\"1.0\"?><Plan><Groupe><Code>B7</Code></Groupe><Code>X</Code></Plan>",
         {"Plan", "  Groupe=B7", "  Code=X"}},
        {"a comment shows under the model's name, as a node without children",
         "<?xml version=\"1.0\"?><Plan><!-- note --><Code>X</Code></Plan>",
         {"Plan", "  #comment", "  Code=X"}},
        {"a single element without content", "<?xml version=\"1.0\"?><Plan/>", {"Plan"}},
        {"without declaration the root is the only top-level node",
         "<Plan><Code>X</Code></Plan>",
         {}},
        {"a file that is no XML", "<?xml version=\"1.0\"?><Plan><Code>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(analyticPlanRows(writePlan(dir, c.xml))), c.rows) << c.name;
    EXPECT_TRUE(analyticPlanRows(dir.filePath("missing.xml")).isEmpty());
}

}  // namespace
