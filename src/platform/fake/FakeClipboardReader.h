#pragma once

#include "platform/ClipboardReader.h"

namespace tintaro {

// A clipboard for tests: it holds the text the test sets, or none (as when the owner holds no
// text or does not answer), and counts the questions asked.
class FakeClipboardReader final : public ClipboardReader {
public:
    void setText(std::optional<QString> text) { m_text = std::move(text); }
    int questions() const { return m_questions; }

    bool hasText() override {
        ++m_questions;
        return m_text.has_value();
    }
    std::optional<QString> text() override {
        ++m_questions;
        return m_text;
    }
    std::optional<QString> selectionText() override {
        ++m_questions;
        return m_text;
    }

private:
    std::optional<QString> m_text;
    int m_questions = 0;
};

} // namespace tintaro
