#include "ui/model/list/french_collation.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace qm::ui {

namespace {

const QCollator& frenchCollator() {
    static const QCollator collator(QLocale(QLocale::French, QLocale::France));
    return collator;
}

}  // namespace

int compareFrench(const QString& a, const QString& b) {
    const int c = frenchCollator().compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<qint64> frenchTextRanks(const std::vector<QString>& texts) {
    std::vector<qint64> ranks(texts.size());
    QHash<QString, int> distinctIndex;
    distinctIndex.reserve(qsizetype(std::min<size_t>(texts.size(), 1 << 16)));
    std::vector<const QString*> distinct;
    std::vector<int> slot(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        auto it = distinctIndex.constFind(texts[i]);
        if (it == distinctIndex.cend()) {
            it = distinctIndex.insert(texts[i], int(distinct.size()));
            distinct.push_back(&texts[i]);
        }
        slot[i] = it.value();
    }

    // Sort keys make each comparison a byte comparison instead of a collation.
    const QCollator& collator = frenchCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (const QString* t : distinct) keys.push_back(collator.sortKey(*t));
    std::vector<int> order(distinct.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&keys, &distinct](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        if (c != 0)
            return c < 0;
        // Texts the collation holds equal still need one stable order between them.
        return *distinct[size_t(a)] < *distinct[size_t(b)];
    });

    std::vector<qint64> rankOfDistinct(distinct.size());
    qint64 rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i])].compare(keys[size_t(order[i - 1])]) != 0)
            ++rank;
        rankOfDistinct[size_t(order[i])] = rank;
    }
    for (size_t i = 0; i < texts.size(); ++i) ranks[i] = rankOfDistinct[size_t(slot[i])];
    return ranks;
}

}  // namespace qm::ui
