// A window under test: scripted boxes, a fixed port list, a settings file in a temporary folder
// and pauses that are recorded instead of waited.
#pragma once

#include "ScriptedPrompter.h"
#include "Sound_file_utility.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace oktu::test {

struct WindowFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::vector<SystemPort> ports{{"COM1", ""}, {"COM2", ""}, {"COM3", ""}};
    std::vector<int> pauses;
    std::function<void(int)> onPause; // runs at every pause, e.g. to look at the window mid-task
    SerialPort* port = nullptr;       // null: the real backend, never opened by these tests
    AudioOutput* audio = nullptr;     // null: the Qt Multimedia output, opened only to play
    std::unique_ptr<TForm1> form;

    TForm1& Make() {
        WindowDeps deps;
        deps.prompter = &prompter;
        deps.port = port;
        deps.audio = audio;
        deps.listPorts = [this] { return ports; };
        deps.pause = [this](int ms) {
            pauses.push_back(ms);
            if (onPause) {
                onPause(ms);
            }
        };
        deps.settingsPath = dir.filePath("OKTU.ini").toStdString();
        form = std::make_unique<TForm1>(deps);
        return *form;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// Sets a field's text as typing a whole new text would (one change).
inline void SetField(TForm1& form, int n, const QString& text) {
    form.Edit(n)->setText(text);
}

} // namespace oktu::test
