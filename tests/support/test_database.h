#pragma once

#include <QTemporaryDir>
#include <memory>

#include "data/connection.h"

namespace qm::test {

// A fresh database pair made by the schema upgrade in a temporary folder, removed afterwards.
class TestDatabase {
public:
    struct Options {
        bool withCompta = true;
        data::Identity identity{QStringLiteral("TEST"), QStringLiteral("POSTE1")};
    };
    TestDatabase();
    explicit TestDatabase(const Options& options);

    data::Connection& conn() { return *conn_; }
    const data::DataTarget& target() const { return target_; }
    QString folder() const { return dir_.path(); }
    // A second workstation on the same databases.
    std::unique_ptr<data::Connection> openAnother(const data::Identity& identity = {
                                                      QStringLiteral("AUTRE"),
                                                      QStringLiteral("POSTE2")}) const;

private:
    QTemporaryDir dir_;
    data::DataTarget target_;
    std::unique_ptr<data::Connection> conn_;
};

}  // namespace qm::test
