<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="cs_CZ">
<context>
    <name>AboutBox</name>
    <message>
        <source>O aplikaci</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Název produktu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Název firmy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimální systémové požadavky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-3 MB volného místa na pevném disku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-Systémová paměť 1 GB (2 GB doporučeno)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-Rozlišení 1024 × 768 nebo vyšší</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verze %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupFile</name>
    <message>
        <source>not a whole UTF-16 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a text file (UTF-16 without a byte order mark?); save it as UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text after the closing %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header needs the line %1N N …: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a table a backup holds: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>table %1 named twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header names no table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 without the %2 header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 belongs at the start of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>table %1 is not named in the header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>table %1 given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a line before any [table N]: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such field in table %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 given twice in table %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a value for %1: %2 (it takes %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no tables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header names no tables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the closing %1 line is missing: the file is cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>table %1 is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>table %1 lacks %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviationChart</name>
    <message>
        <source>Graf ZORVAN (odchylka)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odchylka</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceFacts</name>
    <message>
        <source>zařízení %1 neexistuje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zařízení neexistuje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 je složka, ne zařízení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>je to složka, ne zařízení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přístup k zařízení %1 odepřen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přístup k zařízení odepřen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přístup k zařízení %1 odepřen, uživatel není ve skupině %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>přístup k zařízení odepřen, uživatel není ve skupině %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zařízení %1 používá jiný program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zařízení používá jiný program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 není sériové zařízení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>není to sériové zařízení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>systém hlásí: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FieldValues</name>
    <message>
        <source>0 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-128 to 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-32768 to 32767</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a finite number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeatingCurvePlot</name>
    <message>
        <source>Topná křivka zatím nebyla přečtena z regulátoru.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulátor vrátil topnou křivku, která není číslem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>venkovní teplota [°C]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádaná teplota vody [°C]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>topná křivka regulátoru: %1 °C při 0 °C, %2 °C při 20 °C venku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>křivka posunutá o útlum %1 °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>provozní bod, za ním hodnoty poslední hodiny</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdentDialog</name>
    <message>
        <source>Identifikace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Výrobce:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Načtené parametry z regulátoru:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ zařízení - neidentifikováno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verze zařízení - neidentifikováno</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkStatistics</name>
    <message>
        <source>čtení tabulky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zápis tabulky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uložení do EEPROM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text typu/verze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dotaz na stanici</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jiné</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>druh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>počet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>úspěšné</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bez odpovědi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port nedostupný</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chybné odpovědi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opakování</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odmítnuté zápisy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odpovědi jiné stanice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>medián [ms]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max. [ms]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkStatusBar</name>
    <message>
        <source>žádný port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adresa %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port nedostupný</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bez odpovědi od %1, neúspěšných čtení: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>spojeno, naposledy přečteno %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>znovu připojeno: %1×</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>naměřená hodnota, °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuální naměřená teplota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graf odchylky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odchylka teploty vody od žádané, nejnovější měření vpravo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>teplota vody</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukazuje teplotu topné vody</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>venkovní teplota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukazuje venkovní teplotu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádaná</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádaná teplota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>útlum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odchylka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barva pera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>barva čáry grafu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aut. čtení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spustí automatické čtení naměřených hodnot regulátoru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Příjem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>svítí krátce po každém přečtení hodnot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Soubor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nový...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit jako...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Průběh hodnot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tisk...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Konec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Konfigurace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komunikační port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení regulátoru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení ukládání</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provoz na lince</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nápověda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O aplikaci</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identifikace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení nelze uložit do %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>„%1“ není platné celé číslo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>„%1“ je mimo povolený rozsah</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurementLog</name>
    <message>
        <source>Soubor %1 nelze zapsat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PagePrinter</name>
    <message>
        <source>tisk nelze zahájit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tisk nelze dokončit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>soubor %1 nelze uložit: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterPages</name>
    <message>
        <source>Komunikace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zobrazit heslo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Karty parametrů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>povolení zápisu nového času</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Čtení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přečte parametry regulátoru a zobrazí je na kartách</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Čtení parametrů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zápis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapíše nastavené parametry do RAM regulátoru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zápis parametrů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chyba při čtení dat z regulátoru</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>Komunikační port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastaví komunikační linku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastaví adresu přístroje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastaví adresu počítače</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sériová linka:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přenosová rychlost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresa přístroje:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresa počítače: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabulka adres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adresy stanic, které odpověděly; dvojklik nebo Enter vybere adresu přístroje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dvojklik nebo Enter na nalezené adrese ji nastaví jako adresu přístroje</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Návrat a potvrzení změn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Najít adresy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spustí vyhledávání adres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přerušit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přeruší vyhledávání adres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rychlé hledání</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Na odpověď čeká jen tak dlouho, jak dlouho stanici trvá odpovědět</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabulka adres:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cesta k zařízení (např. %1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sériová linka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Byly provedeny změny v nastavení.
Opravdu se chceš vrátit k původnímu nastavení?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dotaz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortList</name>
    <message>
        <source>%1 (odpojeno)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zařízení %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>výrobce %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sériové číslo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádný port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zadat cestu…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Otevře zařízení zadané cestou</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Storno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textový soubor [*.txt] (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení regulátoru [*.txt] (*.txt);;Všechny soubory (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingDialog</name>
    <message>
        <source>Nastavení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>počet zobrazených</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>měření v grafu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zápis do grafu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zápis do souboru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sek.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>počet zobrazených měření v grafu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zápis do grafu, sek.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zápis do souboru, min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Je nutné zadávat pouze čísla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHYBA</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsTable</name>
    <message>
        <source>Bez funkce (no)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Při poruše zapne (ON)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Při poruše vypne (OFF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odemčena</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zamčena</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dvoustavová regulace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Třístavová regulace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Únor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Březen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Květen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Červen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Červenec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Srpen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Září</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Říjen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listopad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prosinec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pondělí</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úterý</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Středa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Čtvrtek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pátek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sobota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neděle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ekviterm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulace ONOF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snímač 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snímač 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Čas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ostatní</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REGO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Týdenní režim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teplota vody při 0°C venkovní teploty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teplota vody při 20°C venkovní teploty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Základní ohřívač pokles o (-20 až 0°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Základní ohřívač překročení o (0 až 20°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Špičkový ohřívač pokles o (-20 až 0°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Špičkový ohřívač překročení o (0 až 20°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ snímače</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desetinná tečka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Začátek rozsahu (-999 až 9999°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konec rozsahu (-999 až 9999°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hodiny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minuty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Den</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Měsíc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rok (poslední dvojčíslí)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Den v týdnu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení chování relé 1 při error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení chování relé 2 při error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení filtru (0 až 15)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastavení hesla (0 až 9999)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klávesnice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresa regulátoru (0 až 126)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zesílení (±500)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Integrační konstanta (0,01-9999)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Derivační konstanta (0,01-9999)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volba typu regulace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doba přeběhu servopohonu (5-1000s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Necitlivost (0-10%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtr YOUT (0-16)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 1: Posuv teploty vody (±50°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 2: Posuv teploty vody (±50°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 3: Posuv teploty vody (±50°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 4: Posuv teploty vody (±50°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 1: Hodina posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 2: Hodina posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 3: Hodina posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 4: Hodina posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 1: Minuta posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 2: Minuta posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 3: Minuta posuvu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Úroveň 4: Minuta posuvu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrafficWindow</name>
    <message>
        <source>Provoz na lince</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pozastavit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zadrží nové řádky, dokud nebude pokračováno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smazat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smaže zobrazené řádky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uloží zobrazené řádky do textového souboru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vynulovat statistiku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Začne počítat znovu od nuly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zavřít</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>všechny řádky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jen chyby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zobrazit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zobrazit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistika přenosů</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pokračovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor %1 nelze uložit: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendHistory</name>
    <message>
        <source>teplota vody</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>venkovní teplota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádaná</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>útlum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odchylka</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>Zatím žádné hodnoty: průběh se plní při zapnutém „aut. čtení“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V zobrazeném úseku nejsou žádné hodnoty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>Průběh hodnot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obrázek PNG [*.png] (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabulka CSV [*.csv] (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Průběh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topná křivka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zavřít</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>naměřené hodnoty posledních 24 hodin v čase; kolečko a klávesy + − ← → mění úsek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kolečko myši: zvětšení kolem kurzoru · levé tažení: výběr úseku · pravé nebo prostřední tažení: posun · klávesy + − ← →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sledovat nejnovější</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit obrázek...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uložit CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tisk...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>žádaná teplota vody podle venkovní teploty, s pracovním bodem a poslední hodinou</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topná křivka zatím nebyla přečtena.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Načíst křivku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topná křivka se čte z regulátoru...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topná křivka, jak ji regulátor držel při čtení v %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topnou křivku se nepodařilo přečíst; zobrazená je z čtení v %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topnou křivku se nepodařilo přečíst z regulátoru.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topná křivka není známa: čtení z regulátoru se nepodařilo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soubor %1 nelze uložit: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tisk se nezdařil: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VersionInfo</name>
    <message>
        <source>© 2026 OSTREL v.o.s. Všechna práva vyhrazena.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-%1, procesor %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-Qt %1 nebo novější Qt 6</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
