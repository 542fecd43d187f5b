#pragma once
// Answers every modal dialog, message box, popup menu and file dialog at random, as a hurried user does: fills
// some fields of a dialog with plain, odd and absurd values, ticks boxes, picks list entries, sometimes presses
// one of its other buttons, then closes it with OK or Cancel. The answers follow from a seed, so a step's
// dialogs answer the same way when the step is replayed.

#include "platform/window/ModalSeam.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace qor::monkey {

class CMonkeyAnswerer
{
public:
    explicit CMonkeyAnswerer(std::filesystem::path saveFolder) : m_saveFolder(std::move(saveFolder)) {}

    void Reseed(std::uint32_t seed) { m_random.seed(seed); }
    int Answer(krt::ModalRequest& request);
    // What was asked since the last call, one line a request ("dialog 10279 ok", "box Errore: ...").
    std::vector<std::string> TakeLog();

private:
    int AnswerDialog(krt::ModalRequest& request);
    void FillFields(QWidget& dialog);
    bool Chance(int percent);
    std::size_t Below(std::size_t n);

    std::filesystem::path m_saveFolder;
    std::mt19937 m_random;
    std::vector<std::string> m_log;
    int m_saved = 0;
};

} // namespace qor::monkey
