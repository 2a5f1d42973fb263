#pragma once
// A program folder in a temporary directory (settings template, start-up rows and the 76 job
// titles), seeded with rows, a started data module and the employee file shown over it, with
// boxes scripted and sounds recorded.
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Value.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QWidget;

namespace db {
class TableObject;
}

namespace fixture {

using Row = std::vector<std::pair<QString, db::Value>>;

// Inserts one row; names quoted, values bound.
void insert(db::Connection& connection, const QString& table, const Row& values);
// An employee row with the fields the window needs to show it.
void insertEmployee(db::Connection& connection, int number, const QString& nom, const QString& prenom,
                    const Row& more = {});

// Employee number's spouse row and one child row per school (empty: not at school).
void seedFamily(db::Connection& connection, int number, const QString& spouse, const QStringList& schools);

db::TableObject& employees(); // Employé of the data module
// Typing as the user does, one character at a time.
void type(QWidget* field, const QString& text);
// A choice in an editable list, set as the user leaves it (the change step is run by the caller).
void pick(QComboBox* combo, const QString& text);
// The fields of a new married employee, group and title chosen as the user does.
void fillEmployee(const QString& nom, const QString& group = QStringLiteral("إدارة"),
                  const QString& title = QStringLiteral("مقتصد"));

struct EmployeeFile
{
    // `seed` writes rows before the data module starts.
    explicit EmployeeFile(const std::function<void(db::Connection&)>& seed = {});
    ~EmployeeFile();

    db::Connection& main() { return *module->ADOconnection1; }
    // A stored value of the first row that matches `key` = `keyValue`.
    db::Value stored(const QString& table, const QString& column, const QString& key,
                     const db::Value& keyValue);
    qint64 count(const QString& table, const QString& key = {}, const db::Value& keyValue = {});

    QTemporaryDir dir;
    QTemporaryDir scratch;
    media::SoundHook sounds{true};
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    std::unique_ptr<TDataModule1> module;
};

} // namespace fixture
