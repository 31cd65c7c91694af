<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>StringTable</name>
    <message>
        <source>Translated</source>
        <translation>Übersetzt</translation>
    </message>
    <message>
        <source>Left unfinished</source>
        <translation type="unfinished">Unfertig</translation>
    </message>
    <message>
        <source>Translated empty</source>
        <translation></translation>
    </message>
</context>
</TS>
