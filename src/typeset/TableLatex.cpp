// Tables: the environments of the table of environments and the numbered displays, rows and
// cells, array's column template, \hline and \hdashline, and row tags (\tag, \label).
#include "typeset/LatexFamilies.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/TableEnvironment.h"

#include <algorithm>
#include <utility>

namespace pellwick::latex {

namespace {

// ---- reading

// The numbered displays of a document, read as what they hold inside a formula: numbering is
// dropped (\tag sets one by hand), multline's lines are gathered, and eqnarray's three columns
// are an array's. An empty inner name reads the content as a plain list.
struct DisplayEnvironment {
    QStringView name;
    QStringView inner;
    bool threeColumns = false;
};

const DisplayEnvironment* displayEnvironment(QStringView name) {
    static constexpr DisplayEnvironment environments[] = {
        {u"equation", u""},
        {u"equation*", u""},
        {u"align", u"aligned"},
        {u"align*", u"aligned"},
        {u"gather", u"gathered"},
        {u"gather*", u"gathered"},
        {u"multline", u"gathered"},
        {u"multline*", u"gathered"},
        {u"eqnarray", u"array", true},
        {u"eqnarray*", u"array", true},
    };
    for (const DisplayEnvironment& environment : environments) {
        if (environment.name == name)
            return &environment;
    }
    return nullptr;
}

// A line break or \end: the end of a cell, of its row, or of the table. At the top of a formula
// \\ and \newline end a line of the display (\cr belongs to tables only).
bool readCellEnd(Reader& reader, MathList&, const Command& command) {
    TableState& table = reader.table();
    if (command.name == u"end") {
        if (command.stop != Stop::Cell)
            reader.fail(QStringLiteral("\\end without \\begin"), command.at);
        table.cellEnd = CellEnd::Environment;
    } else if (command.stop == Stop::End && command.name != u"cr") {
        reader.skipOptionalDimension();
        table.lineBroken = true;
        return true;
    } else {
        if (command.stop != Stop::Cell && command.stop != Stop::Substack)
            reader.fail(QStringLiteral("Line break outside a table"), command.at);
        reader.skipOptionalDimension();
        table.cellEnd = CellEnd::Row;
    }
    table.cellEndAt = command.at;
    return true;
}

// A rule above the row being read.
bool readRowRule(Reader& reader, MathList&, const Command& command) {
    if (command.stop != Stop::Cell)
        reader.fail(QStringLiteral("\\%1 outside a table").arg(command.name), command.at);
    reader.table().rowRule = command.name == u"hline" ? TableRule::Solid : TableRule::Dashed;
    reader.table().rowRuleAt = command.at;
    return false;
}

// \cline{2-3}: a rule above the row being read, under the columns 2 to 3 of the row before.
bool readColumnSpanRule(Reader& reader, MathList&, const Command& command) {
    if (command.stop != Stop::Cell)
        reader.fail(QStringLiteral("\\%1 outside a table").arg(command.name), command.at);
    const QStringView span = reader.readRawArgument(u"\\cline", command.at);
    const qsizetype dash = span.indexOf(u'-');
    bool firstOk = false, lastOk = false;
    const int first = dash < 0 ? 0 : span.left(dash).trimmed().toInt(&firstOk);
    const int last = dash < 0 ? 0 : span.mid(dash + 1).trimmed().toInt(&lastOk);
    // A table has at most as many columns as its source has characters.
    if (!firstOk || !lastOk || first < 1 || last < first || last > reader.text().size())
        reader.fail(QStringLiteral("Unsupported columns of \\cline"), command.at);
    reader.table().rowSpanRules.emplace_back(first - 1, last - 1);
    reader.table().rowSpanRuleAt = command.at;
    return false;
}

// \tag{1} shows "(1)", \tag*{A} shows "A": at the right of its row in a table, else a wide space
// after what is before it (a lone formula has no margin for it to go to).
bool readTag(Reader& reader, MathList& list, const Command& command) {
    const bool starred = reader.skip(u'*');
    auto textAtom = [](char32_t c) {
        auto atom =
            std::make_unique<MathAtom>(MathAtomType::Ordinary, MathAtomFactory::characterText(c));
        atom->setFontStyle(FontStyle::Text);
        return atom;
    };
    MathList tag;
    if (!starred)
        tag.append(textAtom(U'('));
    tag.append(readTextArgument(reader, command.at));
    if (!starred)
        tag.append(textAtom(U')'));
    TableState& table = reader.table();
    if (table.inRow) {
        if (table.rowTag)
            reader.fail(QStringLiteral("Multiple \\tag in a row"), command.at);
        table.rowTag = std::move(tag);
        return false;
    }
    list.append(reader.styled(std::make_unique<SpaceAtom>(36)));
    list.append(std::move(tag));
    return false;
}

// Nothing in a lone formula refers to a label: read and dropped.
bool readLabel(Reader& reader, MathList&, const Command& command) {
    reader.skipRawGroup(command.name, command.at);
    return false;
}

// The \end{name} that a cell list stopped at.
void readEnd(Reader& reader, QStringView name) {
    const qsizetype endAt = reader.pos() - 4;
    if (reader.readRawArgument(u"\\end", endAt) != name)
        reader.fail(QStringLiteral("\\begin{%1} ended by another environment").arg(name), endAt);
}

// An equation's content up to its \end: one list, without cells or rules.
void readEquation(Reader& reader, MathList& list, QStringView name) {
    TableState& table = reader.table();
    const TableRule outerRule = std::exchange(table.rowRule, TableRule::None);
    auto outerSpans = std::exchange(table.rowSpanRules, {});
    const bool outerRow = std::exchange(table.inRow, false);
    MathList content = reader.readList(Stop::Cell);
    table.inRow = outerRow;
    if (table.rowRule != TableRule::None)
        reader.fail(QStringLiteral("\\%1 outside a table")
                        .arg(table.rowRule == TableRule::Solid ? u"hline" : u"hdashline"),
                    table.rowRuleAt);
    if (!table.rowSpanRules.empty())
        reader.fail(QStringLiteral("\\cline outside a table"), table.rowSpanRuleAt);
    table.rowRule = outerRule;
    table.rowSpanRules = std::move(outerSpans);
    if (table.cellEnd == CellEnd::Column)
        reader.fail(QStringLiteral("& outside a table"), table.cellEndAt);
    if (table.cellEnd == CellEnd::Row)
        reader.fail(QStringLiteral("Line break outside a table"), table.cellEndAt);
    readEnd(reader, name);
    list.append(std::move(content));
}

// A column template such as {|c|l:r}: the alignments, and the rules between columns (a doubled
// one is drawn single).
std::vector<ColumnAlignment> readColumnSpec(Reader& reader, qsizetype beginAt,
                                            std::vector<TableRule>& rules) {
    std::vector<ColumnAlignment> alignments;
    for (QChar c : reader.readRawArgument(u"the column specification", beginAt)) {
        if (c == u'|' || c == u':') {
            rules.resize(alignments.size() + 1, TableRule::None);
            if (rules.back() != TableRule::Solid)
                rules.back() = c == u'|' ? TableRule::Solid : TableRule::Dashed;
        } else if (c == u'l') {
            alignments.push_back(ColumnAlignment::Left);
        } else if (c == u'c') {
            alignments.push_back(ColumnAlignment::Center);
        } else if (c == u'r') {
            alignments.push_back(ColumnAlignment::Right);
        } else if (!isSpace(c)) {
            reader.fail(QStringLiteral("Unsupported column specification"), beginAt);
        }
    }
    return alignments;
}

// matrix*'s optional [l], [c] or [r]: the alignment of every column.
ColumnAlignment readAlignmentOption(Reader& reader) {
    reader.skipSpaces();
    if (reader.peek() != u'[')
        return ColumnAlignment::Center;
    const qsizetype optionAt = reader.pos();
    const qsizetype end = reader.text().indexOf(u']', optionAt);
    const QStringView option =
        end < 0 ? QStringView() : reader.text().mid(optionAt + 1, end - optionAt - 1).trimmed();
    ColumnAlignment alignment = ColumnAlignment::Center;
    if (option == u"l")
        alignment = ColumnAlignment::Left;
    else if (option == u"r")
        alignment = ColumnAlignment::Right;
    else if (option != u"c")
        reader.fail(QStringLiteral("Unsupported column alignment"), optionAt);
    reader.seek(end + 1);
    return alignment;
}

// The rows of a table up to its end, with their rules and tags; cells end as `stop` says.
void readRows(Reader& reader, TableAtom& table, Stop stop) {
    std::vector<MathList> row;
    std::vector<TableRule> rowRules;
    std::vector<ColumnSpanRule> spanRules;
    std::vector<MathList> rowTags;
    TableState& state = reader.table();
    const TableRule outerRule = std::exchange(state.rowRule, TableRule::None);
    const bool outerRow = std::exchange(state.inRow, true);
    std::optional<MathList> outerTag = std::exchange(state.rowTag, std::nullopt);
    auto outerSpans = std::exchange(state.rowSpanRules, {});
    bool tagged = false; // whether the row being read has a tag
    while (true) {
        row.push_back(reader.readList(stop));
        const qsizetype boundary = table.rowCount();
        if (state.rowRule != TableRule::None) {
            rowRules.resize(size_t(boundary) + 1, TableRule::None);
            rowRules.back() = std::exchange(state.rowRule, TableRule::None);
        }
        for (const auto& [first, last] : std::exchange(state.rowSpanRules, {}))
            spanRules.push_back({boundary, first, last});
        if (state.cellEnd == CellEnd::Column)
            continue;
        tagged = state.rowTag && !state.rowTag->isEmpty(); // \tag*{} shows nothing
        if (state.rowTag) {
            rowTags.resize(size_t(boundary) + 1);
            rowTags.back() = *std::exchange(state.rowTag, std::nullopt);
        }
        if (state.cellEnd == CellEnd::Environment)
            break;
        table.appendRow(std::move(row));
        row.clear();
    }
    state.rowRule = outerRule;
    state.inRow = outerRow;
    state.rowTag = std::move(outerTag);
    state.rowSpanRules = std::move(outerSpans);
    // A last "\\" before the end makes no row, unless it is tagged.
    if (row.size() > 1 || !row.front().isEmpty() || tagged)
        table.appendRow(std::move(row));
    table.setRowTags(std::move(rowTags));
    table.setRowRules(std::move(rowRules));
    table.setSpanRules(std::move(spanRules));
}

// A table set up as its environment says.
std::unique_ptr<TableAtom> makeTable(QStringView name, const TableEnvironment& environment) {
    auto table = std::make_unique<TableAtom>(name.toString());
    table->setColumnSpacing(environment.columnSpacing);
    table->setCellStyle(environment.cellStyle);
    return table;
}

bool readEnvironment(Reader& reader, MathList& list, const Command& command) {
    Reader::Nesting nesting(reader);
    const qsizetype beginAt = command.at;
    const QStringView name = reader.readRawArgument(u"\\begin", beginAt);
    const DisplayEnvironment* display = displayEnvironment(name);
    if (display && display->inner.isEmpty()) {
        readEquation(reader, list, name);
        return false;
    }
    const QStringView tableName = display ? display->inner : name;
    const TableEnvironment* environment = tableEnvironment(tableName);
    if (!environment || environment->spelling != TableSpelling::Environment)
        reader.fail(QStringLiteral("Unknown environment %1").arg(name), beginAt);

    auto table = makeTable(tableName, *environment);
    std::vector<ColumnAlignment> alignments;
    std::vector<TableRule> columnRules;
    std::optional<ColumnAlignment> allColumns;
    if (display && display->threeColumns)
        alignments = {ColumnAlignment::Right, ColumnAlignment::Center, ColumnAlignment::Left};
    else if (environment->columnTemplate)
        alignments = readColumnSpec(reader, beginAt, columnRules);
    if (environment->columnCount) {
        // The number of pairs follows from the cells; it is checked and not kept.
        const QStringView count = reader.readRawArgument(u"the number of columns", beginAt);
        if (count.isEmpty() ||
            !std::all_of(count.begin(), count.end(), [](QChar c) { return c.isDigit(); }))
            reader.fail(QStringLiteral("Missing number of columns"), beginAt);
    }
    if (environment->alignmentOption)
        allColumns = readAlignmentOption(reader);

    readRows(reader, *table, Stop::Cell);
    readEnd(reader, name);

    if (environment->pairs) {
        for (qsizetype column = 0; column < table->columnCount(); ++column)
            alignments.push_back(column % 2 ? ColumnAlignment::Left : ColumnAlignment::Right);
    } else if (allColumns) {
        alignments.assign(size_t(table->columnCount()), *allColumns);
    } else if (!environment->columnTemplate && environment->alignment == ColumnAlignment::Left) {
        alignments.assign(2, ColumnAlignment::Left);
    }
    table->setAlignments(std::move(alignments));
    table->setColumnRules(std::move(columnRules));

    if (environment->left.isNull()) {
        list.append(reader.styled(std::move(table)));
        return false;
    }
    auto inner = std::make_unique<InnerAtom>();
    MathList content;
    content.append(reader.styled(std::move(table)));
    inner->setInnerList(std::move(content));
    inner->setBoundaries(MathAtomFactory::staticText(environment->left),
                         MathAtomFactory::staticText(environment->right));
    list.append(reader.styled(std::move(inner)));
    return false;
}

// \substack{a\\b}: lines stacked in one column, as in the limits of a sum.
bool readSubstack(Reader& reader, MathList& list, const Command& command) {
    Reader::Nesting nesting(reader);
    reader.skipSpaces();
    if (!reader.skip(u'{'))
        reader.fail(QStringLiteral("Missing { after \\%1").arg(command.name), command.at);
    auto table = makeTable(command.name, *tableEnvironment(command.name));
    readRows(reader, *table, Stop::Substack);
    list.append(reader.styled(std::move(table)));
    return false;
}

constexpr CommandEntry commands[] = {
    {u"begin", readEnvironment}, {u"end", readCellEnd},          {u"\\", readCellEnd},
    {u"cr", readCellEnd},        {u"newline", readCellEnd},      {u"hline", readRowRule},
    {u"hdashline", readRowRule}, {u"cline", readColumnSpanRule}, {u"tag", readTag},
    {u"label", readLabel},       {u"substack", readSubstack},
};

// ---- writing

// A row's tag as \tag{1} when it is parenthesised, else as \tag*{...}: text as it stands,
// maths between dollars.
void writeTag(Writer& writer, const MathList& tag) {
    auto isTextOf = [&](const MathAtom* atom, QStringView c) {
        return atom && Writer::styleOf(*atom) == FontStyle::Text && !atom->hasScripts() &&
               atom->nucleus() == c;
    };
    const qsizetype size = tag.size();
    const bool parenthesised =
        size >= 2 && isTextOf(tag.at(0), u"(") && isTextOf(tag.at(size - 1), u")");
    writer.command(u"tag");
    if (!parenthesised) {
        writer.text(u"*");
        writeTextArgument(writer, tag);
        return;
    }
    MathList inside;
    for (qsizetype i = 1; i + 1 < size; ++i)
        inside.append(tag.at(i)->clone());
    writeTextArgument(writer, inside);
}

// The rows with their rules and tags, and a last line break where the rows need one.
void writeRows(Writer& writer, const TableAtom& table, FontStyle context) {
    auto rowRules = [&](qsizetype boundary) {
        const TableRule rule = table.rowRule(boundary);
        if (rule != TableRule::None)
            writer.command(rule == TableRule::Solid ? u"hline" : u"hdashline");
        for (const ColumnSpanRule& span : table.spanRules()) {
            if (span.boundary == boundary)
                writer.command(u"cline",
                               QStringLiteral("{%1-%2}").arg(span.first + 1).arg(span.last + 1));
        }
    };
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
        const auto& cells = table.row(row);
        if (row > 0) {
            writer.command(u"\\");
            // "\\[" would read as a line break with a height.
            const MathAtom* first = cells.empty() || cells[0].isEmpty() ? nullptr : cells[0].at(0);
            if (first && first->type() == MathAtomType::Open && first->nucleus() == u"[" &&
                first->delimiterSize() == 0 && first->fontStyle() == context)
                writer.text(u"{}");
        }
        rowRules(row);
        for (size_t column = 0; column < cells.size(); ++column) {
            if (column > 0)
                writer.text(u"&");
            writer.writeList(cells[column], context);
        }
        if (const MathList* tag = table.rowTag(row))
            writeTag(writer, *tag);
    }
    // A last row of one empty cell needs a line break of its own to be kept, as do rules below
    // the last row.
    const qsizetype rows = table.rowCount();
    const bool ruleBelow = table.rowRule(rows) != TableRule::None ||
                           std::any_of(table.spanRules().begin(), table.spanRules().end(),
                                       [&](const ColumnSpanRule& r) { return r.boundary == rows; });
    if (rows > 0) {
        const auto& last = table.row(rows - 1);
        if (ruleBelow || (last.size() == 1 && last[0].isEmpty()))
            writer.command(u"\\");
    }
    rowRules(rows);
}

} // namespace

std::span<const CommandEntry> tableCommands() {
    return commands;
}

MathList readDisplayLines(Reader& reader, MathList first) {
    std::vector<MathList> lines;
    lines.push_back(std::move(first));
    while (std::exchange(reader.table().lineBroken, false))
        lines.push_back(reader.readList(Stop::End));
    // As in a table, a last line break makes no line; one line is no table.
    if (lines.back().isEmpty())
        lines.pop_back();
    if (lines.size() == 1)
        return std::move(lines.front());
    const QStringView name = u"lines";
    auto table = makeTable(name, *tableEnvironment(name));
    for (MathList& line : lines) {
        std::vector<MathList> row;
        row.push_back(std::move(line));
        table->appendRow(std::move(row));
    }
    MathList list;
    list.append(reader.styled(std::move(table)));
    return list;
}

void writeTable(Writer& writer, const TableAtom& table, FontStyle context,
                QStringView environment) {
    QStringView name = environment.isEmpty() ? QStringView(u"matrix") : environment;
    const TableEnvironment* kind = tableEnvironment(name);
    if (kind && kind->spelling == TableSpelling::Command) {
        writer.command(name);
        writer.text(u"{");
        writeRows(writer, table, context);
        writer.text(u"}");
        return;
    }
    // A display's lines inside a formula are written as the gathered lines they look like.
    if (kind && kind->spelling == TableSpelling::LineBreaks) {
        name = u"gathered";
        kind = tableEnvironment(name);
    }
    writer.command(u"begin");
    writer.rawGroup(name);
    auto letter = [](ColumnAlignment alignment) {
        return alignment == ColumnAlignment::Left    ? u"l"
               : alignment == ColumnAlignment::Right ? u"r"
                                                     : u"c";
    };
    auto columnRule = [&](qsizetype boundary) {
        const TableRule rule = table.columnRule(boundary);
        if (rule != TableRule::None)
            writer.text(rule == TableRule::Solid ? u"|" : u":");
    };
    if (kind && kind->columnTemplate) {
        writer.text(u"{");
        const qsizetype columns = qsizetype(table.alignments().size());
        for (qsizetype column = 0; column < columns; ++column) {
            columnRule(column);
            writer.text(letter(table.alignment(column)));
        }
        columnRule(columns);
        writer.text(u"}");
    }
    if (kind && kind->columnCount)
        writer.text(
            QStringLiteral("{%1}").arg(std::max<qsizetype>(1, (table.columnCount() + 1) / 2)));
    if (kind && kind->alignmentOption && table.alignment(0) != ColumnAlignment::Center) {
        writer.text(u"[");
        writer.text(letter(table.alignment(0)));
        writer.text(u"]");
    }
    writeRows(writer, table, context);
    writer.command(u"end");
    writer.rawGroup(name);
}

bool writeDisplayLines(Writer& writer, const MathList& formula) {
    const TableAtom* table = formula.size() == 1 ? formula.at(0)->as<TableAtom>() : nullptr;
    const TableEnvironment* kind = table ? tableEnvironment(table->environment()) : nullptr;
    if (!kind || kind->spelling != TableSpelling::LineBreaks || table->hasScripts() ||
        table->fontStyle() != FontStyle::Default)
        return false;
    writeRows(writer, *table, FontStyle::Default);
    return true;
}

} // namespace pellwick::latex
