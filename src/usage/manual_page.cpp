/*
 * Builds a manual page as one string of man(7) markup from a ProgramUsage. manualPage appends the
 * sections in page order, and the append helpers write to the end of that same string. Plain texts
 * go through escaped, while synopses and option terms go through formattedWords, which splits them
 * into words and escapes each piece itself. Callers therefore hand over raw text: escaping it
 * twice would print the added backslashes.
 */
#include "usage/manual_page.h"
#include "usage/usage_text.h"

#include <cctype>

namespace {

// Text as roff prints it: a backslash and a minus are escaped (a plain "-" may come out as a
// hyphen that a copied option no longer matches), and a line never starts a request.
std::string escaped(std::string_view text)
{
    std::string out;
    // Only the front of the text is checked, so a text must be a single line. The zero-width \&
    // may also land inside a line, as before the dots of "FOLDER...", where it prints nothing.
    if (!text.empty() && (text.front() == '.' || text.front() == '\''))
        out += "\\&";
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string inFont(char font, std::string_view text) { return "\\f" + std::string(1, font) + escaped(text) + "\\fR"; }

// True for a word with at least one capital and no small letter: "FOLDER" is a value, while
// "--tree-file", "html|markdown" and the letterless "--" are not.
bool isValueWord(std::string_view word)
{
    bool letter = false;
    for (const char c : word) {
        // Where char is signed, a byte above 127 would be negative without the cast, which islower
        // does not accept.
        if (std::islower(static_cast<unsigned char>(c)))
            return false;
        letter = letter || std::isupper(static_cast<unsigned char>(c));
    }
    return letter;
}

// A synopsis or an option: options and literal words bold, the words of values italic, the
// brackets and separators as they stand.
std::string formattedWords(std::string_view line)
{
    std::string out;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t end = std::min(line.find(' ', pos), line.size());
        std::string_view word = line.substr(pos, end - pos);
        size_t lead = 0;
        while (lead < word.size() && (word[lead] == '[' || word[lead] == '('))
            ++lead;
        // Stopping at lead leaves an empty core for a word made only of brackets or dots.
        // "[FOLDER...]" splits into "[", "FOLDER" and "...]", so only the middle part gets a font.
        size_t tail = word.size();
        while (tail > lead && (word[tail - 1] == ']' || word[tail - 1] == ')' || word[tail - 1] == ','
                               || word[tail - 1] == '.'))
            --tail;
        const std::string_view core = word.substr(lead, tail - lead);
        out += escaped(word.substr(0, lead));
        if (core == "|" || core.empty())
            out += escaped(core);
        else
            out += inFont(isValueWord(core) ? 'I' : 'B', core);
        out += escaped(word.substr(tail));
        if (end < line.size())
            out += ' ';
        // After the last word this steps past the end, and the loop condition stops before substr
        // could see it.
        pos = end + 1;
    }
    return out;
}

// Words picks a font for each word of a term; the other two set the whole term in one font.
// PRAMO_HOME needs Bold, since under Words it would count as a value and turn italic.
enum class TermFont { Words, Bold, Italic };

void appendItems(std::string &out, const std::vector<UsageItem> &items, TermFont font)
{
    for (const UsageItem &item : items) {
        // .TP takes the next line as the tag and what follows as its indented text, so a term must
        // not hold a line break.
        out += ".TP\n";
        switch (font) {
        case TermFont::Words:
            out += formattedWords(item.term);
            break;
        case TermFont::Bold:
            out += inFont('B', item.term);
            break;
        case TermFont::Italic:
            out += inFont('I', item.term);
            break;
        }
        out += '\n';
        out += escaped(item.text);
        out += '\n';
    }
}

// An empty list writes nothing, not even the heading. The title goes out unescaped, so it has to
// be plain text without quotes.
void appendSection(std::string &out, std::string_view title, const std::vector<UsageItem> &items, TermFont font)
{
    if (items.empty())
        return;
    out += ".SH \"";
    out += title;
    out += "\"\n";
    appendItems(out, items, font);
}

void appendParagraphs(std::string &out, const std::vector<std::string_view> &paragraphs)
{
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            out += ".PP\n";
        out += escaped(paragraphs[i]);
        out += '\n';
    }
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string manualPage(const ProgramUsage &program, std::string_view date)
{
    std::string out;
    out += ".\\\" Made at build time from the program's own usage texts, as its --help is.\n";
    // Capitals come before escaping: the other way round, upper would turn an escape such as \e
    // into \E.
    out += ".TH \"" + escaped(upper(program.name)) + "\" 1 \"" + escaped(date) + "\" \"Pramo# "
        + escaped(programVersion()) + "\" \"User Commands\"\n";
    // Left-aligned and unhyphenated: a broken "UTF-8" or option name reads as something else.
    out += ".ad l\n.nh\n";
    // The escaped minus between name and purpose is the separator by which man page indexers find
    // the one-line description.
    out += ".SH NAME\n" + escaped(program.name) + " \\- " + escaped(program.purpose) + "\n";

    // No-fill mode keeps each usage on its own line; filled text would run them together.
    out += ".SH SYNOPSIS\n.nf\n";
    for (const UsageCommand &c : program.commands)
        out += inFont('B', program.name) + ' ' + formattedWords(std::string(c.name) + ' ' + std::string(c.arguments))
            + '\n';
    for (std::string_view line : program.synopsis)
        out += inFont('B', program.name) + ' ' + formattedWords(line) + '\n';
    out += ".fi\n";

    out += ".SH DESCRIPTION\n";
    appendParagraphs(out, program.description);
    appendSection(out, "OPTIONS", program.options, TermFont::Words);

    if (!program.commands.empty()) {
        out += ".SH COMMANDS\n";
        for (const UsageCommand &c : program.commands) {
            out += ".SS \"" + formattedWords(std::string(c.name) + ' ' + std::string(c.arguments)) + "\"\n";
            appendParagraphs(out, c.description);
            // Written without a test, so a command whose own option list is empty still gets this
            // line, unlike the exit status below.
            out += ".PP\nOptions:\n";
            appendItems(out, commandOptions(c), TermFont::Words);
            if (!c.exitStatus.empty()) {
                out += ".PP\nExit status:\n";
                appendItems(out, c.exitStatus, TermFont::Bold);
            }
        }
    }
    appendSection(out, "EXIT STATUS", program.exitStatus, TermFont::Bold);
    appendSection(out, "ENVIRONMENT", program.environment, TermFont::Bold);
    appendSection(out, "FILES", program.files, TermFont::Italic);
    appendSection(out, "EXAMPLES", program.examples, TermFont::Bold);
    if (!program.seeAlso.empty()) {
        out += ".SH \"SEE ALSO\"\n";
        for (size_t i = 0; i < program.seeAlso.size(); ++i) {
            const std::string_view ref = program.seeAlso[i];
            // Each reference must contain a "(", or the second substr throws. "pramo(1)" becomes
            // ".BR pramo (1)", which joins a bold name and a roman section without a gap; a comma
            // follows on all but the last.
            const size_t paren = ref.find('(');
            out += ".BR " + escaped(ref.substr(0, paren)) + ' ' + std::string(ref.substr(paren))
                + (i + 1 < program.seeAlso.size() ? " ,\n" : "\n");
        }
    }
    return out;
}
