#include "support/test_database.h"

#include <stdexcept>

#include "data/schema/create_database.h"

namespace qm::test {

TestDatabase::TestDatabase() : TestDatabase(Options{}) {}

TestDatabase::TestDatabase(const Options& options) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    target_ = data::DataTarget::from(dir_.path());
    data::CreateOptions create;
    create.withCompta = options.withCompta;
    create.adminPassword = QStringLiteral("admin");
    create.identity = options.identity;
    conn_ = data::createDatabase(target_, create);
}

std::unique_ptr<data::Connection> TestDatabase::openAnother(const data::Identity& identity) const {
    data::Connection::Options options;
    options.identity = identity;
    return data::Connection::open(target_, options);
}

}  // namespace qm::test
