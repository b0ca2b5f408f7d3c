// The commands' keys: the table read, the actions bound, the hints written.
#include "Shortcuts.h"

#include "Language.h"

#include <QAction>
#include <QWidget>

namespace oktu {

namespace {

// KeysOf uses the command's value as an index into the table, so a row out of place would hand one
// command the keys of another. Checking at compile time stops such a table from building.
constexpr bool TableInCommandOrder() {
    for (std::size_t i = 0; i < kCommandKeys.size(); ++i) {
        if (static_cast<std::size_t>(kCommandKeys[i].command) != i) {
            return false;
        }
    }
    return true;
}
static_assert(TableInCommandOrder(), "one row for each command, in the order of WindowCommand");

} // namespace

const CommandKeys& KeysOf(WindowCommand command) {
    return kCommandKeys[static_cast<std::size_t>(command)];
}

QList<QKeySequence> Keys(WindowCommand command) {
    const CommandKeys& row = KeysOf(command);
    QList<QKeySequence> keys;
    if (row.standard != QKeySequence::UnknownKey) {
        keys = QKeySequence::keyBindings(row.standard);
    }
    if (row.own[0] != '\0') {
        const QKeySequence own(QString::fromLatin1(row.own), QKeySequence::PortableText);
        // Redo's own Ctrl+Shift+Z may already be among the desktop's keys; it is then not added
        // again.
        if (!keys.contains(own)) {
            keys.append(own);
        }
    }
    return keys;
}

// Empty when the desktop binds nothing to the standard key and the row has no key of its own.
QString KeyText(WindowCommand command) {
    const QList<QKeySequence> keys = Keys(command);
    return keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText);
}

QString HintWithKey(const QString& hint, WindowCommand command) {
    // Both values go in with one arg call, so a "%2" inside the hint itself is left alone.
    return QStringLiteral("%1 (%2)").arg(hint, KeyText(command));
}

Shortcuts::Shortcuts(QWidget* window) : QObject(window), window_(window) {}

QAction* Shortcuts::Bind(WindowCommand command, std::function<void()> run, QWidget* hinted) {
    auto* action = new QAction(window_);
    action->setShortcuts(Keys(command));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, window_, [run = std::move(run)] { run(); });
    // Qt heeds an action's shortcut only once the action is added to a widget; being its child is
    // not enough.
    window_->addAction(action);
    actions_[static_cast<std::size_t>(command)] = action;
    if (hinted != nullptr) {
        const char* tableHint = KeysOf(command).hint;
        // The control's own tooltip wins over the table's hint.
        const QString hint = hinted->toolTip().isEmpty() && tableHint != nullptr
                                 ? Shown(tableHint)
                                 : Shown(hinted->toolTip());
        hinted->setToolTip(HintWithKey(hint, command));
    }
    return action;
}

} // namespace oktu
