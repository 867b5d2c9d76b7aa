#include "platform/word_script.h"

WordScript wordScript(QStringView word)
{
    WordScript found = WordScript::None;
    for (const QChar c : word) {
        if (!c.isLetter())
            continue;
        // A surrogate half has no script of its own: a letter beyond the first plane is another alphabet.
        const WordScript script = c.script() == QChar::Script_Cyrillic ? WordScript::Cyrillic
            : c.script() == QChar::Script_Latin                       ? WordScript::Latin
                                                                      : WordScript::Mixed;
        if (found == WordScript::None)
            found = script;
        else if (found != script)
            return WordScript::Mixed;
    }
    return found;
}
