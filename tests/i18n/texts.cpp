// What the check of tests/i18n/incomplete.ts reads as the program's texts.
#define QT_TRANSLATE_NOOP(context, text) text
static const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("StringTable", "Translated"),
    QT_TRANSLATE_NOOP("StringTable", "Left unfinished"),
    QT_TRANSLATE_NOOP("StringTable", "Translated empty"),
    QT_TRANSLATE_NOOP("Menus", "Missing from the catalog"),
};
