#include "platform/ui/KeyChar.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using nexar::ui::keyChar;

namespace {

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    char16_t expected; // 0: the key types nothing
};

class KeyCharTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCharTest, TypesTheCharacterThePlatformWould) {
    const KeyCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    EXPECT_EQ(keyChar(event), QChar(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCharTest,
                         ::testing::Values(KeyCase{Qt::Key_Return, Qt::NoModifier, "\r", 13},
                                           KeyCase{Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
                                           KeyCase{Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
                                           KeyCase{Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
                                           KeyCase{Qt::Key_C, Qt::ControlModifier, "", 3},
                                           KeyCase{Qt::Key_V, Qt::ControlModifier, "\x16", 22},
                                           KeyCase{Qt::Key_X, Qt::ControlModifier, "", 24},
                                           KeyCase{Qt::Key_5, Qt::NoModifier, "5", u'5'},
                                           KeyCase{Qt::Key_Comma, Qt::NoModifier, ",", u','},
                                           KeyCase{Qt::Key_Minus, Qt::KeypadModifier, "-", u'-'},
                                           KeyCase{Qt::Key_Delete, Qt::NoModifier, "\x7f", 0},
                                           KeyCase{Qt::Key_Left, Qt::NoModifier, "", 0},
                                           KeyCase{Qt::Key_Tab, Qt::NoModifier, "\t", 0},
                                           KeyCase{Qt::Key_F, Qt::AltModifier, "f", 0}));

} // namespace
