<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en_US">
<context>
    <name>BackupFile</name>
    <message>
        <source>not a whole UTF-16 text</source>
        <translation>není celý text v UTF-16</translation>
    </message>
    <message>
        <source>not a text file (UTF-16 without a byte order mark?); save it as UTF-8</source>
        <translation>není to textový soubor (UTF-16 bez značky pořadí bajtů?); uložte jej v UTF-8</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>řádek %1: %2</translation>
    </message>
    <message>
        <source>text after the closing %1: %2</source>
        <translation>text za závěrečným %1: %2</translation>
    </message>
    <message>
        <source>the header needs the line %1N N …: %2</source>
        <translation>záhlaví potřebuje řádek %1N N …: %2</translation>
    </message>
    <message>
        <source>not a table a backup holds: %1</source>
        <translation>tabulka, kterou záloha neobsahuje: %1</translation>
    </message>
    <message>
        <source>table %1 named twice</source>
        <translation>tabulka %1 uvedena dvakrát</translation>
    </message>
    <message>
        <source>the header names no table</source>
        <translation>záhlaví neuvádí žádnou tabulku</translation>
    </message>
    <message>
        <source>%1 without the %2 header</source>
        <translation>%1 bez záhlaví %2</translation>
    </message>
    <message>
        <source>%1 belongs at the start of the file</source>
        <translation>%1 patří na začátek souboru</translation>
    </message>
    <message>
        <source>table %1 is not named in the header</source>
        <translation>tabulka %1 není uvedena v záhlaví</translation>
    </message>
    <message>
        <source>table %1 given twice</source>
        <translation>tabulka %1 zadána dvakrát</translation>
    </message>
    <message>
        <source>a line before any [table N]: %1</source>
        <translation>řádek před prvním [table N]: %1</translation>
    </message>
    <message>
        <source>no such field in table %1: %2</source>
        <translation>v tabulce %1 taková položka není: %2</translation>
    </message>
    <message>
        <source>%1 given twice in table %2</source>
        <translation>%1 zadáno v tabulce %2 dvakrát</translation>
    </message>
    <message>
        <source>not a value for %1: %2 (it takes %3)</source>
        <translation>neplatná hodnota pro %1: %2 (přípustné je %3)</translation>
    </message>
    <message>
        <source>no tables</source>
        <translation>žádné tabulky</translation>
    </message>
    <message>
        <source>the header names no tables</source>
        <translation>záhlaví neuvádí žádné tabulky</translation>
    </message>
    <message>
        <source>the closing %1 line is missing: the file is cut short</source>
        <translation>chybí závěrečný řádek %1: soubor je zkrácený</translation>
    </message>
    <message>
        <source>table %1 is missing</source>
        <translation>chybí tabulka %1</translation>
    </message>
    <message>
        <source>table %1 lacks %2</source>
        <translation>v tabulce %1 chybí %2</translation>
    </message>
</context>
<context>
    <name>ChangeJournal</name>
    <message>
        <source>%1: held by another program</source>
        <translation>%1: drží ji jiný program</translation>
    </message>
    <message>
        <source>the reason is not known</source>
        <translation>důvod není znám</translation>
    </message>
    <message>
        <source>%1.lock: cannot be made: %2</source>
        <translation>%1.lock: nelze vytvořit: %2</translation>
    </message>
    <message>
        <source>%1: a symbolic link in a folder others may write</source>
        <translation>%1: symbolický odkaz ve složce, do které smějí zapisovat i jiní</translation>
    </message>
    <message>
        <source>%1: the folder cannot be made: %2</source>
        <translation>%1: složku nelze vytvořit: %2</translation>
    </message>
</context>
<context>
    <name>FieldValues</name>
    <message>
        <source>0 to %1</source>
        <translation>0 až %1</translation>
    </message>
    <message>
        <source>-128 to 255</source>
        <translation>-128 až 255</translation>
    </message>
    <message>
        <source>-32768 to 32767</source>
        <translation>-32768 až 32767</translation>
    </message>
    <message>
        <source>a finite number</source>
        <translation>konečné číslo</translation>
    </message>
</context>
<context>
    <name>LockHolder</name>
    <message>
        <source>process %1</source>
        <translation>proces %1</translation>
    </message>
    <message>
        <source>process %1 (%2)</source>
        <translation>proces %1 (%2)</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>the registry refused the values</source>
        <translation>registry hodnoty odmítly</translation>
    </message>
    <message>
        <source>%1 is held by %2</source>
        <translation>%1 drží %2</translation>
    </message>
    <message>
        <source>%1 was left by %2, which no longer runs, and cannot be removed</source>
        <translation>%2, který už neběží, zanechal %1; nelze jej odstranit</translation>
    </message>
    <message>
        <source>removed %1, left by %2, which no longer runs</source>
        <translation>odstraněn %1, který zanechal %2, jenž už neběží</translation>
    </message>
    <message>
        <source>removed %1, left by a write of the settings that was cut short</source>
        <translation>odstraněn %1, který zbyl po přerušeném zápisu nastavení</translation>
    </message>
    <message>
        <source>%1 is no text Qt reads (UTF-16 without its byte order mark, or cut): it is not written over</source>
        <translation>%1 není text, který Qt přečte (UTF-16 bez značky pořadí bajtů, nebo useknutý): nepřepisuje se</translation>
    </message>
    <message>
        <source>%1 is no text Qt reads (UTF-16 without its byte order mark, or cut): it is not read, and not written over; the settings are the defaults</source>
        <translation>%1 není text, který Qt přečte (UTF-16 bez značky pořadí bajtů, nebo useknutý): nečte se ani nepřepisuje; platí výchozí nastavení</translation>
    </message>
    <message>
        <source>%1 was in UTF-16: it is read, and now in UTF-8</source>
        <translation>%1 byl v UTF-16: je přečten a nyní je v UTF-8</translation>
    </message>
    <message>
        <source>%1.lock is held by another program</source>
        <translation>%1.lock drží jiný program</translation>
    </message>
    <message>
        <source>%1 is in UTF-16: it is read, but it cannot be written in UTF-8 (%2)</source>
        <translation>%1 je v UTF-16: je přečten, ale v UTF-8 jej nelze zapsat (%2)</translation>
    </message>
</context>
<context>
    <name>WrittenFile</name>
    <message>
        <source>it is a symbolic link in a folder others may write (%1)</source>
        <translation>je to symbolický odkaz ve složce, do které smějí zapisovat i jiní (%1)</translation>
    </message>
    <message>
        <source>it is a symbolic link to %1, which does not exist</source>
        <translation>je to symbolický odkaz na %1, který neexistuje</translation>
    </message>
</context>
</TS>
