<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="cs_CZ">
<context>
    <name>AboutBox</name>
    <message>
        <source>O aplikaci</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Název produktu</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Název firmy</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>Verze</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Minimální systémové požadavky</source>
        <translation>Minimum system requirements</translation>
    </message>
    <message>
        <source>-3 MB volného místa na pevném disku</source>
        <translation>-3 MB of free hard disk space</translation>
    </message>
    <message>
        <source>-Systémová paměť 1 GB (2 GB doporučeno)</source>
        <translation>-System memory 1 GB (2 GB recommended)</translation>
    </message>
    <message>
        <source>-Rozlišení 1024 × 768 nebo vyšší</source>
        <translation>-Resolution 1024 × 768 or higher</translation>
    </message>
</context>
<context>
    <name>ChangeHistory</name>
    <message>
        <source>tabulka %1</source>
        <translation>table %1</translation>
    </message>
    <message>
        <source>Historie změn</source>
        <translation>Change history</translation>
    </message>
    <message>
        <source>Zobrazit:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>Čas</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Karta</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Položka</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Původně</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Zapsáno</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>Ověřeno</source>
        <translation>Verified</translation>
    </message>
    <message>
        <source>Odkud</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Port a adresa</source>
        <translation>Port and address</translation>
    </message>
    <message>
        <source>Vloží původní hodnotu na kartu; do regulátoru ji odešle až „Zápis“</source>
        <translation>Puts the old value back on its page; only “Write” sends it to the regulator</translation>
    </message>
    <message>
        <source>všechny změny</source>
        <translation>all changes</translation>
    </message>
    <message>
        <source>Do regulátorů dosud nebylo nic zapsáno.</source>
        <translation>Nothing has been written to the regulators yet.</translation>
    </message>
    <message numerus="yes">
        <source>%n poškozených řádků historie vynecháno.</source>
        <translation>
            <numerusform>%n damaged line of the history skipped.</numerusform>
            <numerusform>%n damaged lines of the history skipped.</numerusform>
        </translation>
    </message>
    <message>
        <source>ano</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>NE</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>%1, adresa %2</source>
        <translation>%1, address %2</translation>
    </message>
    <message>
        <source>Zapsané změny</source>
        <translation>Changes written</translation>
    </message>
    <message>
        <source>&amp;Vrátit původní hodnotu</source>
        <translation>&amp;Restore old value</translation>
    </message>
    <message>
        <source>&amp;Zavřít</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>ConnectionFailure</name>
    <message>
        <source>Port %1 teď vede k jinému zařízení (%2), než jaké bylo otevřeno; to se neotevírá samo.</source>
        <translation>Port %1 now leads to another device (%2) than the one opened; it is not opened unasked.</translation>
    </message>
    <message>
        <source>nerozpoznané</source>
        <translation>not recognised</translation>
    </message>
    <message>
        <source>Zařízení portu %1 (%2) není dostupné, bylo snad odpojeno.</source>
        <translation>The device of port %1 (%2) is not available; it may have been unplugged.</translation>
    </message>
    <message>
        <source>Není zvolen žádný port.</source>
        <translation>No port is chosen.</translation>
    </message>
    <message>
        <source>Port %1 není otevřen.</source>
        <translation>Port %1 is not open.</translation>
    </message>
    <message>
        <source>Na portu %1 (%2 Bd) neodpovídá žádný regulátor na adrese %3.</source>
        <translation>No regulator answers at address %3 on port %1 (%2 Bd).</translation>
    </message>
    <message>
        <source>Nebylo navázáno spojení s regulátorem.</source>
        <translation>No connection to the regulator could be made.</translation>
    </message>
    <message>
        <source>Port, rychlost a adresu regulátoru nastavíte v nabídce Konfigurace › Komunikační port.</source>
        <translation>Set the port, the baud rate and the regulator&apos;s address in Configuration › Communication port.</translation>
    </message>
</context>
<context>
    <name>DeviationChart</name>
    <message>
        <source>Graf ZORVAN (odchylka)</source>
        <translation>ZORVAN chart (deviation)</translation>
    </message>
    <message>
        <source>odchylka</source>
        <translation>deviation</translation>
    </message>
    <message>
        <source>Graf odchylky</source>
        <translation>Deviation chart</translation>
    </message>
    <message>
        <source>odchylka teploty vody od žádané, nejnovější měření vpravo</source>
        <translation>deviation of the water temperature from the demanded one, newest measurement on the right</translation>
    </message>
</context>
<context>
    <name>DeviceFacts</name>
    <message>
        <source>zařízení %1 neexistuje</source>
        <translation>device %1 does not exist</translation>
    </message>
    <message>
        <source>zařízení neexistuje</source>
        <translation>the device does not exist</translation>
    </message>
    <message>
        <source>%1 je složka, ne zařízení</source>
        <translation>%1 is a folder, not a device</translation>
    </message>
    <message>
        <source>je to složka, ne zařízení</source>
        <translation>it is a folder, not a device</translation>
    </message>
    <message>
        <source>přístup k zařízení %1 odepřen</source>
        <translation>access to device %1 denied</translation>
    </message>
    <message>
        <source>přístup k zařízení odepřen</source>
        <translation>access to the device denied</translation>
    </message>
    <message>
        <source>přístup k zařízení %1 odepřen, uživatel není ve skupině %2</source>
        <translation>access to device %1 denied, the user is not in group %2</translation>
    </message>
    <message>
        <source>přístup k zařízení odepřen, uživatel není ve skupině %1</source>
        <translation>access to the device denied, the user is not in group %1</translation>
    </message>
    <message>
        <source>zařízení %1 používá jiný program</source>
        <translation>device %1 is in use by another program</translation>
    </message>
    <message>
        <source>zařízení používá jiný program</source>
        <translation>the device is in use by another program</translation>
    </message>
    <message>
        <source>%1 není sériové zařízení</source>
        <translation>%1 is not a serial device</translation>
    </message>
    <message>
        <source>není to sériové zařízení</source>
        <translation>it is not a serial device</translation>
    </message>
    <message>
        <source>systém hlásí: %1</source>
        <translation>the system reports: %1</translation>
    </message>
    <message>
        <source>zařízení %1 používá jiný program: %2</source>
        <translation>device %1 is in use by another program: %2</translation>
    </message>
    <message>
        <source>zařízení používá jiný program: %1</source>
        <translation>the device is in use by another program: %1</translation>
    </message>
</context>
<context>
    <name>HeatingCurvePlot</name>
    <message>
        <source>Topná křivka zatím nebyla přečtena z regulátoru.</source>
        <translation>The heating curve has not been read from the regulator yet.</translation>
    </message>
    <message>
        <source>Regulátor vrátil topnou křivku, která není číslem.</source>
        <translation>The regulator returned a heating curve that is not a number.</translation>
    </message>
    <message>
        <source>venkovní teplota [°C]</source>
        <translation>outdoor temperature [°C]</translation>
    </message>
    <message>
        <source>žádaná teplota vody [°C]</source>
        <translation>demanded water temperature [°C]</translation>
    </message>
    <message>
        <source>topná křivka regulátoru: %1 °C při 0 °C, %2 °C při 20 °C venku</source>
        <translation>regulator&apos;s heating curve: %1 °C at 0 °C, %2 °C at 20 °C outdoors</translation>
    </message>
    <message>
        <source>křivka posunutá o útlum %1 °C</source>
        <translation>curve shifted by the setback of %1 °C</translation>
    </message>
    <message>
        <source>provozní bod, za ním hodnoty poslední hodiny</source>
        <translation>operating point, trailed by the last hour&apos;s values</translation>
    </message>
</context>
<context>
    <name>IdentDialog</name>
    <message>
        <source>Identifikace</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Výrobce:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>Načtené parametry z regulátoru:</source>
        <translation>Parameters read from the regulator:</translation>
    </message>
    <message>
        <source>Typ zařízení - neidentifikováno</source>
        <translation>Device type - not identified</translation>
    </message>
    <message>
        <source>Verze zařízení - neidentifikováno</source>
        <translation>Device version - not identified</translation>
    </message>
    <message>
        <source>Internet:</source>
        <translation>Web:</translation>
    </message>
</context>
<context>
    <name>LinkStatistics</name>
    <message>
        <source>čtení tabulky</source>
        <translation>table read</translation>
    </message>
    <message>
        <source>zápis tabulky</source>
        <translation>table write</translation>
    </message>
    <message>
        <source>uložení do EEPROM</source>
        <translation>save to EEPROM</translation>
    </message>
    <message>
        <source>text typu/verze</source>
        <translation>type/version text</translation>
    </message>
    <message>
        <source>dotaz na stanici</source>
        <translation>station query</translation>
    </message>
    <message>
        <source>jiné</source>
        <translation>other</translation>
    </message>
    <message>
        <source>druh</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>počet</source>
        <translation>count</translation>
    </message>
    <message>
        <source>úspěšné</source>
        <translation>successful</translation>
    </message>
    <message>
        <source>bez odpovědi</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>port nedostupný</source>
        <translation>port unavailable</translation>
    </message>
    <message>
        <source>chybné odpovědi</source>
        <translation>bad answers</translation>
    </message>
    <message>
        <source>opakování</source>
        <translation>resends</translation>
    </message>
    <message>
        <source>odmítnuté zápisy</source>
        <translation>refused writes</translation>
    </message>
    <message>
        <source>odpovědi jiné stanice</source>
        <translation>other stations</translation>
    </message>
    <message>
        <source>medián [ms]</source>
        <translation>median [ms]</translation>
    </message>
    <message>
        <source>max. [ms]</source>
        <translation>max. [ms]</translation>
    </message>
</context>
<context>
    <name>LinkStatusBar</name>
    <message>
        <source>žádný port</source>
        <translation>no port</translation>
    </message>
    <message>
        <source>adresa %1</source>
        <translation>address %1</translation>
    </message>
    <message>
        <source>port nedostupný</source>
        <translation>port unavailable</translation>
    </message>
    <message>
        <source>bez odpovědi od %1, neúspěšných čtení: %2</source>
        <translation>no answer since %1, failed reads: %2</translation>
    </message>
    <message>
        <source>spojeno, naposledy přečteno %1</source>
        <translation>connected, last read %1</translation>
    </message>
    <message>
        <source>znovu připojeno: %1×</source>
        <translation>reconnected: %1×</translation>
    </message>
    <message>
        <source>nerozpoznané</source>
        <translation>not recognised</translation>
    </message>
    <message>
        <source>na portu je jiné zařízení (%1), neotevřeno: zvolte port v Konfigurace › Komunikační port</source>
        <translation>another device on the port (%1), not opened: choose the port in Configuration › Communication port</translation>
    </message>
    <message>
        <source>port otevřen, regulátor neodpovídá</source>
        <translation>port open, the regulator does not answer</translation>
    </message>
    <message>
        <source>záznam vypnut</source>
        <translation>log off</translation>
    </message>
    <message>
        <source>Záznam měření se do souboru neukládá; zapne ho Soubor › Nový...</source>
        <translation>The measurement log is not saved to a file; File › New... turns it on</translation>
    </message>
    <message>
        <source>záznam: %1 nelze zapsat</source>
        <translation>log: %1 cannot be written</translation>
    </message>
    <message>
        <source>Soubor %1 nelze zapsat: %2. Řádky záznamu zůstávají v paměti, dokud je nepůjde do souboru zapsat.</source>
        <translation>The file %1 cannot be written: %2. The log&apos;s lines are kept in memory until they can be written to a file.</translation>
    </message>
    <message>
        <source>záznam: %1</source>
        <translation>log: %1</translation>
    </message>
    <message>
        <source>Záznam měření se ukládá do %1</source>
        <translation>The measurement log is saved to %1</translation>
    </message>
    <message>
        <source>záznam vypnut: %1</source>
        <translation>log off: %1</translation>
    </message>
    <message>
        <source>Záznam do %1 je vypnutý; zapne ho tlačítko Záznam</source>
        <translation>The log into %1 is switched off; the Log button switches it on</translation>
    </message>
    <message>
        <source>sériový port</source>
        <translation>serial port</translation>
    </message>
    <message>
        <source>přenosová rychlost</source>
        <translation>baud rate</translation>
    </message>
    <message>
        <source>adresa regulátoru</source>
        <translation>regulator address</translation>
    </message>
    <message>
        <source>stav spojení</source>
        <translation>link state</translation>
    </message>
    <message>
        <source>obnovení spojení</source>
        <translation>reconnections</translation>
    </message>
    <message>
        <source>záznam měření</source>
        <translation>measurement log</translation>
    </message>
</context>
<context>
    <name>LoggedReadings</name>
    <message>
        <source>není to soubor</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>soubor je větší než %1 MB</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>datum záznamu „%1“ nelze přečíst</source>
        <translation>the log&apos;s date “%1” cannot be read</translation>
    </message>
    <message>
        <source>není to záznam měření: chybí řádek „Datum:“</source>
        <translation>it is not a measurement log: the line “Datum:” is missing</translation>
    </message>
    <message>
        <source>žádný řádek záznamu nenese měření</source>
        <translation>no line of the log holds a reading</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>naměřená hodnota, °C</source>
        <translation>measured value, °C</translation>
    </message>
    <message>
        <source>Aktuální naměřená teplota</source>
        <translation>Current measured temperature</translation>
    </message>
    <message>
        <source>Graf odchylky</source>
        <translation>Deviation chart</translation>
    </message>
    <message>
        <source>odchylka teploty vody od žádané, nejnovější měření vpravo</source>
        <translation>deviation of the water temperature from the demanded one, newest measurement on the right</translation>
    </message>
    <message>
        <source>teplota vody</source>
        <translation>water temperature</translation>
    </message>
    <message>
        <source>Ukazuje teplotu topné vody</source>
        <translation>Shows the heating water temperature</translation>
    </message>
    <message>
        <source>venkovní teplota</source>
        <translation>outdoor temperature</translation>
    </message>
    <message>
        <source>Ukazuje venkovní teplotu</source>
        <translation>Shows the outdoor temperature</translation>
    </message>
    <message>
        <source>žádaná</source>
        <translation>demanded</translation>
    </message>
    <message>
        <source>žádaná teplota</source>
        <translation>demanded temperature</translation>
    </message>
    <message>
        <source>útlum</source>
        <translation>setback</translation>
    </message>
    <message>
        <source>odchylka</source>
        <translation>deviation</translation>
    </message>
    <message>
        <source>Barva pera</source>
        <translation>Pen color</translation>
    </message>
    <message>
        <source>barva čáry grafu</source>
        <translation>color of the chart line</translation>
    </message>
    <message>
        <source>Spustí automatické čtení naměřených hodnot regulátoru</source>
        <translation>Starts reading the regulator&apos;s measured values automatically</translation>
    </message>
    <message>
        <source>Příjem</source>
        <translation>Reception</translation>
    </message>
    <message>
        <source>svítí krátce po každém přečtení hodnot</source>
        <translation>lights up briefly after each reading of the values</translation>
    </message>
    <message>
        <source>&amp;Soubor</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Konec</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Konfigurace</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>&amp;Nápověda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>„%1“ není platné celé číslo</source>
        <translation>“%1” is not a valid whole number</translation>
    </message>
    <message>
        <source>„%1“ je mimo povolený rozsah</source>
        <translation>“%1” is outside the permitted range</translation>
    </message>
    <message>
        <source>Nastavení nelze uložit do %1: %2</source>
        <translation>The settings cannot be saved to %1: %2</translation>
    </message>
    <message>
        <source>Načíst &amp;hodnoty</source>
        <translation>Read &amp;values</translation>
    </message>
    <message>
        <source>Přečte naměřené hodnoty regulátoru jednou, teď</source>
        <translation>Reads the regulator&apos;s measured values once, now</translation>
    </message>
    <message>
        <source>Otevře soubor záznamu měření v průběhu hodnot</source>
        <translation>Opens a measurement log file in the value trend</translation>
    </message>
    <message>
        <source>Nástroje</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Přečte jednou naměřené hodnoty regulátoru</source>
        <translation>Reads the regulator&apos;s measured values once</translation>
    </message>
    <message>
        <source>Otevře nastavení regulátoru; hodnoty upravené na kartách zapíše tlačítko Zápis</source>
        <translation>Opens the regulator settings; the Write button there writes the values changed on the pages</translation>
    </message>
    <message>
        <source>Uloží nastavení z RAM regulátoru do jeho EEPROM (po dotazu)</source>
        <translation>Stores the settings from the regulator&apos;s RAM in its EEPROM (after asking)</translation>
    </message>
    <message>
        <source>Zapíná a vypíná záznam naměřených hodnot do souboru</source>
        <translation>Switches logging the measured values to a file on and off</translation>
    </message>
    <message>
        <source>&amp;Barva pera</source>
        <translation>&amp;Pen color</translation>
    </message>
    <message>
        <source>&amp;aut. čtení</source>
        <translation>&amp;auto read</translation>
    </message>
    <message>
        <source>&amp;Nový...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>&amp;Uložit</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Uložit j&amp;ako...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Průběh hodnot</source>
        <translation>&amp;Value trend</translation>
    </message>
    <message>
        <source>&amp;Otevřít záznam…</source>
        <translation>&amp;Open log…</translation>
    </message>
    <message>
        <source>&amp;Tisk...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>N&amp;edávná spojení</source>
        <translation>&amp;Recent connections</translation>
    </message>
    <message>
        <source>Komunikační &amp;port</source>
        <translation>Communication &amp;port</translation>
    </message>
    <message>
        <source>Nastavení &amp;regulátoru</source>
        <translation>&amp;Regulator settings</translation>
    </message>
    <message>
        <source>Nastavení &amp;ukládání</source>
        <translation>Recording &amp;settings</translation>
    </message>
    <message>
        <source>Provoz na &amp;lince</source>
        <translation>Line &amp;traffic</translation>
    </message>
    <message>
        <source>Přehled &amp;stanic</source>
        <translation>Stations &amp;overview</translation>
    </message>
    <message>
        <source>&amp;O aplikaci</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Identifikace</source>
        <translation>&amp;Identification</translation>
    </message>
    <message>
        <source>Čís&amp;t</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>&amp;Zápis…</source>
        <translation>&amp;Write…</translation>
    </message>
    <message>
        <source>Do &amp;EEPROM</source>
        <translation>To &amp;EEPROM</translation>
    </message>
    <message>
        <source>a&amp;ut. čtení</source>
        <translation>a&amp;uto read</translation>
    </message>
    <message>
        <source>Zázna&amp;m</source>
        <translation>Lo&amp;g</translation>
    </message>
    <message>
        <source>(žá&amp;dná)</source>
        <translation>(&amp;none)</translation>
    </message>
    <message>
        <source>žádný port</source>
        <translation>no port</translation>
    </message>
    <message>
        <source>%1 %2 °C</source>
        <translation>%1 %2 °C</translation>
    </message>
    <message>
        <source>%1 %2 · port %3 · adresa %4</source>
        <translation>%1 %2 · port %3 · address %4</translation>
    </message>
</context>
<context>
    <name>MeasurementLog</name>
    <message>
        <source>není to obyčejný soubor</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>Soubor %1 nelze zapsat: %2</source>
        <translation>File %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>zaznam-mereni-%1.txt</source>
        <translation>measurement-log-%1.txt</translation>
    </message>
    <message>
        <source>Nový záznam naměřených hodnot: soubor, do kterého se budou ukládat</source>
        <translation>New measurement log: the file the measured values will be saved to</translation>
    </message>
    <message>
        <source>Záznam naměřených hodnot: uložit jako</source>
        <translation>Measurement log: save as</translation>
    </message>
    <message>
        <source>Řádky záznamu zůstávají v paměti, dokud je nepůjde do souboru zapsat.</source>
        <translation>The log&apos;s lines are kept in memory until they can be written to a file.</translation>
    </message>
</context>
<context>
    <name>NumberEntry</name>
    <message>
        <source>Je nutné zadávat pouze čísla nebo desetinnou čárku</source>
        <translation>Enter only digits and the decimal point</translation>
    </message>
    <message>
        <source>Je nutné zadávat pouze čísla</source>
        <translation>Enter only digits</translation>
    </message>
    <message>
        <source>Hodnota %1 se do pole nevejde: zadejte číslo od %2 do %3.</source>
        <translation>The value %1 does not fit the field: enter a number from %2 to %3.</translation>
    </message>
    <message>
        <source>Hodnota %1 se do pole „%2“ nevejde: zadejte číslo od %3 do %4.</source>
        <translation>The value %1 does not fit the field “%2”: enter a number from %3 to %4.</translation>
    </message>
    <message>
        <source>Změněno, dosud nezapsáno do regulátoru</source>
        <translation>Changed, not yet written to the regulator</translation>
    </message>
    <message>
        <source>Změny dosud nezapsané do regulátoru</source>
        <translation>Changes not yet written to the regulator</translation>
    </message>
    <message>
        <source>CHYBA</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>nezapsáno</source>
        <translation>not written</translation>
    </message>
    <message>
        <source>%1: nezapsáno</source>
        <translation>%1: not written</translation>
    </message>
    <message>
        <source>Do pole „%1“ je nutné zadávat pouze čísla.</source>
        <translation>Enter only digits in the field “%1”.</translation>
    </message>
    <message>
        <source>Do pole „%1“ je nutné zadávat pouze čísla nebo desetinnou čárku.</source>
        <translation>Enter only digits and the decimal separator in the field “%1”.</translation>
    </message>
    <message>
        <source>Do pole „%1“ zadejte desetinnou čárku: %2, ne %3.</source>
        <translation>Use a decimal comma in the field “%1”: %2, not %3.</translation>
    </message>
    <message>
        <source>Do pole „%1“ zadejte desetinnou tečku: %2, ne %3.</source>
        <translation>Use a decimal point in the field “%1”: %2, not %3.</translation>
    </message>
</context>
<context>
    <name>PagePrinter</name>
    <message>
        <source>tisk nelze zahájit</source>
        <translation>printing cannot be started</translation>
    </message>
    <message>
        <source>tisk nelze dokončit</source>
        <translation>printing cannot be finished</translation>
    </message>
    <message>
        <source>soubor %1 nelze uložit: %2</source>
        <translation>file %1 cannot be saved: %2</translation>
    </message>
</context>
<context>
    <name>ParameterPages</name>
    <message>
        <source>Komunikace</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Zobrazit heslo</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Karty parametrů</source>
        <translation>Parameter pages</translation>
    </message>
    <message>
        <source>Přečte parametry regulátoru a zobrazí je na kartách</source>
        <translation>Reads the regulator&apos;s parameters and shows them on the pages</translation>
    </message>
    <message>
        <source>Čtení parametrů</source>
        <translation>Read parameters</translation>
    </message>
    <message>
        <source>Zapíše nastavené parametry do RAM regulátoru</source>
        <translation>Writes the parameters set here to the regulator&apos;s RAM</translation>
    </message>
    <message>
        <source>Zápis parametrů</source>
        <translation>Write parameters</translation>
    </message>
    <message>
        <source>Chyba při čtení dat z regulátoru</source>
        <translation>Error reading data from the regulator</translation>
    </message>
    <message>
        <source>Zapsáno. Regulátor odpovídá na nové adrese %1.</source>
        <translation>Written. The regulator answers at its new address %1.</translation>
    </message>
    <message>
        <source>Vyplní čas a datum podle hodin počítače; do regulátoru je pošle až Zápis</source>
        <translation>Fills in the time and date from the computer&apos;s clock; Write sends them to the regulator</translation>
    </message>
    <message>
        <source>Parametry karty</source>
        <translation>Parameters of the page</translation>
    </message>
    <message>
        <source>povolení zápisu nového č&amp;asu</source>
        <translation>allow writing the &amp;new time</translation>
    </message>
    <message>
        <source>&amp;Čtení</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>&amp;Zápis</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>Nastav&amp;it čas počítače</source>
        <translation>Set co&amp;mputer time</translation>
    </message>
    <message>
        <source>Nic nezapsáno: opravte označená pole.</source>
        <translation>Nothing written: correct the marked fields.</translation>
    </message>
    <message>
        <source>Nic nezapsáno.</source>
        <translation>Nothing written.</translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>Komunikační port</source>
        <translation>Communication port</translation>
    </message>
    <message>
        <source>Nastaví komunikační linku</source>
        <translation>Sets the communication line</translation>
    </message>
    <message>
        <source>Nastaví adresu přístroje</source>
        <translation>Sets the device address</translation>
    </message>
    <message>
        <source>Nastaví adresu počítače</source>
        <translation>Sets the computer address</translation>
    </message>
    <message>
        <source>Sériová linka:</source>
        <translation>Serial line:</translation>
    </message>
    <message>
        <source>Přenosová rychlost</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Adresa přístroje:</source>
        <translation>Device address:</translation>
    </message>
    <message>
        <source>Adresa počítače: </source>
        <translation>Computer address: </translation>
    </message>
    <message>
        <source>Tabulka adres</source>
        <translation>Address table</translation>
    </message>
    <message>
        <source>adresy stanic, které odpověděly; dvojklik nebo Enter vybere adresu přístroje</source>
        <translation>addresses of the stations that answered; a double click or Enter picks the device address</translation>
    </message>
    <message>
        <source>Dvojklik nebo Enter na nalezené adrese ji nastaví jako adresu přístroje</source>
        <translation>A double click or Enter on a found address sets it as the device address</translation>
    </message>
    <message>
        <source>Návrat a potvrzení změn</source>
        <translation>Close and confirm the changes</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Spustí vyhledávání adres</source>
        <translation>Starts the address search</translation>
    </message>
    <message>
        <source>Přeruší vyhledávání adres</source>
        <translation>Stops the address search</translation>
    </message>
    <message>
        <source>Na odpověď čeká jen tak dlouho, jak dlouho stanici trvá odpovědět</source>
        <translation>Waits for an answer only as long as a station takes to answer</translation>
    </message>
    <message>
        <source>Tabulka adres:</source>
        <translation>Address table:</translation>
    </message>
    <message>
        <source>Cesta k zařízení (např. %1):</source>
        <translation>Device path (e.g. %1):</translation>
    </message>
    <message>
        <source>Sériová linka</source>
        <translation>Serial line</translation>
    </message>
    <message>
        <source>Byly provedeny změny v nastavení.
Opravdu se chceš vrátit k původnímu nastavení?</source>
        <translation>The settings have been changed.
Do you really want to go back to the original settings?</translation>
    </message>
    <message>
        <source>Dotaz</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Nastaví port, rychlost a adresu přístroje spojení použitého dříve</source>
        <translation>Sets the port, baud rate and device address of a connection used before</translation>
    </message>
    <message>
        <source>vyberte spojení</source>
        <translation>choose a connection</translation>
    </message>
    <message>
        <source>Poznámka k místu, uložená se spojením v seznamu nedávných spojení</source>
        <translation>A note on the site, kept with the connection in the list of recent connections</translation>
    </message>
    <message>
        <source>např. Kotelna Na Příkopě</source>
        <translation>e.g. Boiler room, Main Street</translation>
    </message>
    <message>
        <source>Nedávná spojení:</source>
        <translation>Recent connections:</translation>
    </message>
    <message>
        <source>Poznámka k místu:</source>
        <translation>Site note:</translation>
    </message>
    <message>
        <source>neodpovídá</source>
        <translation>not answering</translation>
    </message>
    <message>
        <source>hledám</source>
        <translation>searching</translation>
    </message>
    <message>
        <source>odpovídá</source>
        <translation>answering</translation>
    </message>
    <message>
        <source>bez adresy</source>
        <translation>no address</translation>
    </message>
    <message>
        <source>&amp;Storno</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Najít adresy</source>
        <translation>&amp;Find addresses</translation>
    </message>
    <message>
        <source>&amp;Přerušit</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;rychlé hledání</source>
        <translation>&amp;quick search</translation>
    </message>
    <message>
        <source>adresa %1</source>
        <translation>address %1</translation>
    </message>
    <message>
        <source>Zařízení</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Stav hledání</source>
        <translation>Search status</translation>
    </message>
    <message>
        <source>Hledám: adresa %1 z %2 · nalezeno: %3</source>
        <translation>Searching: address %1 of %2 · found: %3</translation>
    </message>
    <message>
        <source>Zařízení: %1</source>
        <translation>Device: %1</translation>
    </message>
    <message>
        <source>Hledání přerušeno · nalezeno: %1</source>
        <translation>Search stopped · found: %1</translation>
    </message>
    <message>
        <source>Hledání přerušeno u adresy %1 · nalezeno: %2</source>
        <translation>Search stopped at address %1 · found: %2</translation>
    </message>
    <message>
        <source>Hledání skončilo · žádná stanice neodpověděla</source>
        <translation>Search ended · no station answered</translation>
    </message>
    <message>
        <source>Hledání skončilo · nalezeno: %1</source>
        <translation>Search ended · found: %1</translation>
    </message>
</context>
<context>
    <name>PortList</name>
    <message>
        <source>%1 (odpojeno)</source>
        <translation>%1 (disconnected)</translation>
    </message>
    <message>
        <source>zařízení %1</source>
        <translation>device %1</translation>
    </message>
    <message>
        <source>výrobce %1</source>
        <translation>manufacturer %1</translation>
    </message>
    <message>
        <source>sériové číslo %1</source>
        <translation>serial number %1</translation>
    </message>
    <message>
        <source>žádný port</source>
        <translation>no port</translation>
    </message>
    <message>
        <source>zadat cestu…</source>
        <translation>enter a path…</translation>
    </message>
    <message>
        <source>Otevře zařízení zadané cestou</source>
        <translation>Opens the device given by its path</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Ano</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Ne</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Textový soubor [*.txt] (*.txt)</source>
        <translation>Text file [*.txt] (*.txt)</translation>
    </message>
    <message>
        <source>Nastavení regulátoru [*.txt] (*.txt);;Všechny soubory (*)</source>
        <translation>Regulator settings [*.txt] (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Otevřít záznam měření</source>
        <translation>Open measurement log</translation>
    </message>
    <message>
        <source>Záznam měření [*.txt] (*.txt *.TXT);;Všechny soubory (*)</source>
        <translation>Measurement log [*.txt] (*.txt *.TXT);;All files (*)</translation>
    </message>
</context>
<context>
    <name>RangeQuestion</name>
    <message>
        <source>Hodnota %1 je mimo rozsah %2 až %3: %4 – %5</source>
        <translation>The value %1 is outside the range %2 to %3: %4 – %5</translation>
    </message>
    <message>
        <source>%1. Přesto zapsat?</source>
        <translation>%1. Write it all the same?</translation>
    </message>
    <message>
        <source>Komunikace</source>
        <translation>Communication</translation>
    </message>
</context>
<context>
    <name>RecentConnections</name>
    <message>
        <source>%1 · %2 Bd · adresa %3</source>
        <extracomment>port, baud rate, the regulator&apos;s bus address</extracomment>
        <translation>%1 · %2 Bd · address %3</translation>
    </message>
</context>
<context>
    <name>RecordingDialog</name>
    <message>
        <source>počet zobrazených</source>
        <translation>number of measurements</translation>
    </message>
    <message>
        <source>měření v grafu</source>
        <translation>shown in the chart</translation>
    </message>
    <message>
        <source>zápis do grafu</source>
        <translation>write to chart</translation>
    </message>
    <message>
        <source>zápis do souboru</source>
        <translation>write to file</translation>
    </message>
    <message>
        <source>sek.</source>
        <translation>sec.</translation>
    </message>
    <message>
        <source>min.</source>
        <translation>min.</translation>
    </message>
    <message>
        <source>počet zobrazených měření v grafu</source>
        <translation>number of measurements shown in the chart</translation>
    </message>
    <message>
        <source>zápis do grafu, sek.</source>
        <translation>write to chart, sec.</translation>
    </message>
    <message>
        <source>zápis do souboru, min.</source>
        <translation>write to file, min.</translation>
    </message>
    <message>
        <source>Je nutné zadávat pouze čísla</source>
        <translation>Only numbers may be entered</translation>
    </message>
    <message>
        <source>CHYBA</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Graf a záznam</source>
        <translation>Chart and log</translation>
    </message>
    <message>
        <source>Zavře okno, nastavení zůstane, jak bylo</source>
        <translation>Closes the window, the settings stay as they were</translation>
    </message>
    <message>
        <source>&amp;Storno</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Do pole „%1“ je nutné zadávat pouze čísla.</source>
        <translation>Enter only digits in the field “%1”.</translation>
    </message>
    <message>
        <source>Hodnota %1 se do pole „%2“ nevejde: zadejte číslo nejvýše %3.</source>
        <translation>The value %1 does not fit the field “%2”: enter a number of at most %3.</translation>
    </message>
    <message>
        <source>Hodnota %1 se do pole „%2“ nevejde: zadejte číslo od %3 do %4.</source>
        <translation>The value %1 does not fit the field “%2”: enter a number from %3 to %4.</translation>
    </message>
</context>
<context>
    <name>RegulatorWindow</name>
    <message>
        <source>Soubor nastavení</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>Porovnat s regulátorem</source>
        <translation>Compare with regulator</translation>
    </message>
    <message>
        <source>Komunikace</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>není to soubor</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>soubor je příliš velký</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>ZORVAN VEDU</source>
        <translation>ZORVAN VEDU</translation>
    </message>
    <message>
        <source>Postup</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>kolik z právě čtených nebo zapisovaných tabulek je hotovo</source>
        <translation>how many of the tables being read or written are done</translation>
    </message>
    <message>
        <source>Zápis do EEPROM</source>
        <translation>Write to EEPROM</translation>
    </message>
    <message>
        <source>Zápis RAM do EEPROM po nastavení regulátoru</source>
        <translation>Writes RAM to EEPROM once the regulator is set up</translation>
    </message>
    <message>
        <source>Servisní protokol s nastavením regulátoru</source>
        <translation>Service report of the regulator&apos;s settings</translation>
    </message>
    <message>
        <source>Historie změn</source>
        <translation>Change history</translation>
    </message>
    <message>
        <source>Co a kdy bylo do regulátorů zapsáno a jaké byly původní hodnoty</source>
        <translation>What was written to the regulators and when, and the values before</translation>
    </message>
    <message>
        <source>Průběh komunikace</source>
        <translation>Communication progress</translation>
    </message>
    <message>
        <source>Stav</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Okno se zavře po dokončení zápisu.</source>
        <translation>The window will close when the write has finished.</translation>
    </message>
    <message>
        <source>Soubor %1 nelze uložit: %2</source>
        <translation>File %1 cannot be saved: %2</translation>
    </message>
    <message>
        <source>Soubor %1 nelze číst: %2</source>
        <translation>File %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Soubor %1 je poškozený, nic se nezměnilo:
%2</source>
        <translation>File %1 is damaged, nothing was changed:
%2</translation>
    </message>
    <message>
        <source>Chyba při čtení dat z regulátoru</source>
        <translation>Error reading data from the regulator</translation>
    </message>
    <message>
        <source>Žádné rozdíly: regulátor má nastaveno totéž co soubor.</source>
        <translation>No differences: the regulator is set the same as the file.</translation>
    </message>
    <message>
        <source>Rozdíly mezi souborem a regulátorem (%1):</source>
        <translation>Differences between the file and the regulator (%1):</translation>
    </message>
    <message>
        <source>%1 – %2: soubor %3, regulátor %4</source>
        <translation>%1 – %2: file %3, regulator %4</translation>
    </message>
    <message>
        <source>neidentifikováno</source>
        <translation>not identified</translation>
    </message>
    <message>
        <source>Protokol nelze vytisknout: %1</source>
        <translation>The report cannot be printed: %1</translation>
    </message>
    <message>
        <source>Změny na kartách nebo v týdenním režimu nebyly zapsány do regulátoru.
Zahodit je a zavřít okno?</source>
        <translation>Changes on the pages or in the weekly programme have not been written to the regulator.
Discard them and close the window?</translation>
    </message>
    <message>
        <source>Historii změn nelze přečíst: %1</source>
        <translation>The change history cannot be read: %1</translation>
    </message>
    <message>
        <source>Uložit nastavení z RAM regulátoru do jeho EEPROM? Zůstane i po výpadku napájení.</source>
        <translation>Store the settings from the regulator&apos;s RAM in its EEPROM? They will then survive a power failure.</translation>
    </message>
    <message>
        <source>Regulátor uložení odmítl (kód %1).</source>
        <translation>The regulator refused to store them (code %1).</translation>
    </message>
    <message>
        <source>Regulátor neodpověděl.</source>
        <translation>The regulator did not answer.</translation>
    </message>
    <message>
        <source>Zápis do EEPROM se nezdařil. %1
Zapsané nastavení je jen v RAM regulátoru a při příštím výpadku napájení se ztratí, dokud se do EEPROM neuloží.</source>
        <translation>Writing to EEPROM failed. %1
The settings written are in the regulator&apos;s RAM only and are lost at the next power failure until they are stored in EEPROM.</translation>
    </message>
    <message>
        <source>Regulátor se právě čte nebo zapisuje; do EEPROM ukládejte, až to skončí.</source>
        <translation>The regulator is being read or written right now; store to EEPROM once that has ended.</translation>
    </message>
    <message>
        <source>Zápis do &amp;EEPROM</source>
        <translation>Write to &amp;EEPROM</translation>
    </message>
    <message>
        <source>Zpě&amp;t</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Uložit do souboru…</source>
        <translation>&amp;Save to file…</translation>
    </message>
    <message>
        <source>Načíst ze &amp;souboru…</source>
        <translation>&amp;Load from file…</translation>
    </message>
    <message>
        <source>P&amp;orovnat s regulátorem</source>
        <translation>Com&amp;pare with regulator</translation>
    </message>
    <message>
        <source>P&amp;rotokol</source>
        <translation>Rep&amp;ort</translation>
    </message>
    <message>
        <source>&amp;Historie změn</source>
        <translation>Change &amp;history</translation>
    </message>
    <message>
        <source>Načteno ze souboru %1; do regulátoru až po „Zápis“.</source>
        <translation>Loaded from the file %1; it reaches the regulator only with “Write”.</translation>
    </message>
</context>
<context>
    <name>SerialChannel</name>
    <message>
        <source>Sériový port %1 nelze otevřít: %2</source>
        <translation>Serial port %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>port není otevřen</source>
        <translation>the port is not open</translation>
    </message>
    <message>
        <source>Nepodařila se reinicializace portu %1: %2</source>
        <translation>Port %1 could not be reinitialized: %2</translation>
    </message>
</context>
<context>
    <name>ServiceReport</name>
    <message>
        <source>[nezapsáno]</source>
        <translation>[not written]</translation>
    </message>
    <message>
        <source>Servisní protokol regulátoru ZORVAN VEDU</source>
        <translation>ZORVAN VEDU regulator service report</translation>
    </message>
    <message>
        <source>Typ zařízení</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Verze zařízení</source>
        <translation>Device version</translation>
    </message>
    <message>
        <source>Adresa regulátoru</source>
        <translation>Regulator address</translation>
    </message>
    <message>
        <source>Datum a čas</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Takto označené hodnoty regulátor nedrží: byly změněny v okně a dosud nezapsány, nebo nebyly z regulátoru přečteny.</source>
        <translation>The regulator does not hold the values so marked: they were changed in the window and not yet written, or were not read from the regulator.</translation>
    </message>
    <message>
        <source>Čas regulátoru</source>
        <translation>Regulator&apos;s clock</translation>
    </message>
    <message>
        <source>%1:%2, %3. %4. 20%5</source>
        <extracomment>hour, minute, day, month, the year&apos;s last two digits</extracomment>
        <translation>%1:%2, %4/%3/20%5</translation>
    </message>
    <message>
        <source>Úroveň %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>posuv</source>
        <translation>shift</translation>
    </message>
    <message>
        <source>od</source>
        <translation>from</translation>
    </message>
    <message>
        <source>%1:%2:%3, %4. %5. 20%6</source>
        <extracomment>hour, minute, second, day, month, the year&apos;s last two digits</extracomment>
        <translation>%1:%2:%3, %5/%4/20%6</translation>
    </message>
    <message>
        <source>hodiny regulátoru neukazují platné datum a čas</source>
        <translation>the regulator&apos;s clock shows no valid date and time</translation>
    </message>
    <message>
        <source>shodné s počítačem</source>
        <translation>the same as the computer&apos;s</translation>
    </message>
    <message>
        <source>regulátor jde o %1 napřed</source>
        <extracomment>how far the regulator&apos;s clock is ahead of the computer&apos;s, h:mm:ss</extracomment>
        <translation>the regulator is %1 ahead</translation>
    </message>
    <message>
        <source>regulátor jde o %1 pozadu</source>
        <extracomment>how far the regulator&apos;s clock is behind the computer&apos;s, h:mm:ss</extracomment>
        <translation>the regulator is %1 behind</translation>
    </message>
    <message>
        <source>Hodiny regulátoru při tisku</source>
        <translation>Regulator&apos;s clock when printed</translation>
    </message>
    <message>
        <source>Čas počítače</source>
        <translation>Computer&apos;s time</translation>
    </message>
    <message>
        <source>Rozdíl</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>nepřečteny: regulátor neodpověděl</source>
        <translation>not read: the regulator did not answer</translation>
    </message>
</context>
<context>
    <name>SettingsFields</name>
    <message>
        <source>(neviditelné)</source>
        <translation>(not shown)</translation>
    </message>
</context>
<context>
    <name>SettingsTable</name>
    <message>
        <source>Bez funkce (no)</source>
        <translation>No function (no)</translation>
    </message>
    <message>
        <source>Při poruše zapne (ON)</source>
        <translation>On at fault (ON)</translation>
    </message>
    <message>
        <source>Při poruše vypne (OFF)</source>
        <translation>Off at fault (OFF)</translation>
    </message>
    <message>
        <source>odemčena</source>
        <translation>unlocked</translation>
    </message>
    <message>
        <source>zamčena</source>
        <translation>locked</translation>
    </message>
    <message>
        <source>Dvoustavová regulace</source>
        <translation>Two-point control</translation>
    </message>
    <message>
        <source>Třístavová regulace</source>
        <translation>Three-point control</translation>
    </message>
    <message>
        <source>Leden</source>
        <translation>January</translation>
    </message>
    <message>
        <source>Únor</source>
        <translation>February</translation>
    </message>
    <message>
        <source>Březen</source>
        <translation>March</translation>
    </message>
    <message>
        <source>Duben</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Květen</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Červen</source>
        <translation>June</translation>
    </message>
    <message>
        <source>Červenec</source>
        <translation>July</translation>
    </message>
    <message>
        <source>Srpen</source>
        <translation>August</translation>
    </message>
    <message>
        <source>Září</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Říjen</source>
        <translation>October</translation>
    </message>
    <message>
        <source>Listopad</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Prosinec</source>
        <translation>December</translation>
    </message>
    <message>
        <source>Pondělí</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Úterý</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Středa</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>Čtvrtek</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Pátek</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>Sobota</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Neděle</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Ekviterm</source>
        <translation>Heating curve</translation>
    </message>
    <message>
        <source>Regulace ONOF</source>
        <translation>ON/OFF control</translation>
    </message>
    <message>
        <source>Snímač 1</source>
        <translation>Sensor 1</translation>
    </message>
    <message>
        <source>Snímač 2</source>
        <translation>Sensor 2</translation>
    </message>
    <message>
        <source>Čas</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Ostatní</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source>REGO</source>
        <translation>REGO</translation>
    </message>
    <message>
        <source>Týdenní režim</source>
        <translation>Weekly programme</translation>
    </message>
    <message>
        <source>Teplota vody při 0°C venkovní teploty</source>
        <translation>Water temperature at 0°C outdoor temperature</translation>
    </message>
    <message>
        <source>Teplota vody při 20°C venkovní teploty</source>
        <translation>Water temperature at 20°C outdoor temperature</translation>
    </message>
    <message>
        <source>Základní ohřívač pokles o (-20 až 0°C)</source>
        <translation>Base heater: drop by (-20 to 0°C)</translation>
    </message>
    <message>
        <source>Základní ohřívač překročení o (0 až 20°C)</source>
        <translation>Base heater: overshoot by (0 to 20°C)</translation>
    </message>
    <message>
        <source>Špičkový ohřívač pokles o (-20 až 0°C)</source>
        <translation>Peak heater: drop by (-20 to 0°C)</translation>
    </message>
    <message>
        <source>Špičkový ohřívač překročení o (0 až 20°C)</source>
        <translation>Peak heater: overshoot by (0 to 20°C)</translation>
    </message>
    <message>
        <source>Typ snímače</source>
        <translation>Sensor type</translation>
    </message>
    <message>
        <source>Desetinná tečka</source>
        <translation>Decimal point</translation>
    </message>
    <message>
        <source>Začátek rozsahu (-999 až 9999°C)</source>
        <translation>Range start (-999 to 9999°C)</translation>
    </message>
    <message>
        <source>Konec rozsahu (-999 až 9999°C)</source>
        <translation>Range end (-999 to 9999°C)</translation>
    </message>
    <message>
        <source>Hodiny</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Minuty</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Den</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Měsíc</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Rok (poslední dvojčíslí)</source>
        <translation>Year (last two digits)</translation>
    </message>
    <message>
        <source>Den v týdnu</source>
        <translation>Day of the week</translation>
    </message>
    <message>
        <source>Nastavení chování relé 1 při error</source>
        <translation>Relay 1 behaviour on error</translation>
    </message>
    <message>
        <source>Nastavení chování relé 2 při error</source>
        <translation>Relay 2 behaviour on error</translation>
    </message>
    <message>
        <source>Nastavení filtru (0 až 15)</source>
        <translation>Filter setting (0 to 15)</translation>
    </message>
    <message>
        <source>Nastavení hesla (0 až 9999)</source>
        <translation>Password (0 to 9999)</translation>
    </message>
    <message>
        <source>Klávesnice</source>
        <translation>Keypad</translation>
    </message>
    <message>
        <source>Adresa regulátoru (0 až 126)</source>
        <translation>Regulator address (0 to 126)</translation>
    </message>
    <message>
        <source>Zesílení (±500)</source>
        <translation>Gain (±500)</translation>
    </message>
    <message>
        <source>Integrační konstanta (0,01-9999)</source>
        <translation>Integral time (0.01-9999)</translation>
    </message>
    <message>
        <source>Derivační konstanta (0,01-9999)</source>
        <translation>Derivative time (0.01-9999)</translation>
    </message>
    <message>
        <source>Volba typu regulace</source>
        <translation>Control type</translation>
    </message>
    <message>
        <source>Doba přeběhu servopohonu (5-1000s)</source>
        <translation>Actuator travel time (5-1000s)</translation>
    </message>
    <message>
        <source>Necitlivost (0-10%)</source>
        <translation>Dead band (0-10%)</translation>
    </message>
    <message>
        <source>Filtr YOUT (0-16)</source>
        <translation>YOUT filter (0-16)</translation>
    </message>
    <message>
        <source>Úroveň 1: Posuv teploty vody (±50°C)</source>
        <translation>Level 1: Water temperature shift (±50°C)</translation>
    </message>
    <message>
        <source>Úroveň 2: Posuv teploty vody (±50°C)</source>
        <translation>Level 2: Water temperature shift (±50°C)</translation>
    </message>
    <message>
        <source>Úroveň 3: Posuv teploty vody (±50°C)</source>
        <translation>Level 3: Water temperature shift (±50°C)</translation>
    </message>
    <message>
        <source>Úroveň 4: Posuv teploty vody (±50°C)</source>
        <translation>Level 4: Water temperature shift (±50°C)</translation>
    </message>
    <message>
        <source>Úroveň 1: Hodina posuvu</source>
        <translation>Level 1: Shift hour</translation>
    </message>
    <message>
        <source>Úroveň 2: Hodina posuvu</source>
        <translation>Level 2: Shift hour</translation>
    </message>
    <message>
        <source>Úroveň 3: Hodina posuvu</source>
        <translation>Level 3: Shift hour</translation>
    </message>
    <message>
        <source>Úroveň 4: Hodina posuvu</source>
        <translation>Level 4: Shift hour</translation>
    </message>
    <message>
        <source>Úroveň 1: Minuta posuvu</source>
        <translation>Level 1: Shift minute</translation>
    </message>
    <message>
        <source>Úroveň 2: Minuta posuvu</source>
        <translation>Level 2: Shift minute</translation>
    </message>
    <message>
        <source>Úroveň 3: Minuta posuvu</source>
        <translation>Level 3: Shift minute</translation>
    </message>
    <message>
        <source>Úroveň 4: Minuta posuvu</source>
        <translation>Level 4: Shift minute</translation>
    </message>
    <message>
        <source>Aktuální naměřená teplota</source>
        <translation>Current measured temperature</translation>
    </message>
</context>
<context>
    <name>StationsWindow</name>
    <message>
        <source>Přehled stanic</source>
        <translation>Stations overview</translation>
    </message>
    <message>
        <source>&amp;Adresy stanic:</source>
        <translation>Station &amp;addresses:</translation>
    </message>
    <message>
        <source>Adresy stanic</source>
        <translation>Station addresses</translation>
    </message>
    <message>
        <source>Adresy 0 až 126 oddělené čárkou; bez zadání stanice posledního hledání</source>
        <translation>Addresses 0 to 126 separated by commas; left empty, the stations of the last search</translation>
    </message>
    <message>
        <source>Použít zadané adresy</source>
        <translation>Apply the addresses entered</translation>
    </message>
    <message>
        <source>Vypíše stanice zadaných adres</source>
        <translation>Lists the stations at the addresses entered</translation>
    </message>
    <message>
        <source>Stanice na lince</source>
        <translation>Stations on the line</translation>
    </message>
    <message>
        <source>Adresa</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Teplota vody</source>
        <translation>Water temperature</translation>
    </message>
    <message>
        <source>Venkovní teplota</source>
        <translation>Outdoor temperature</translation>
    </message>
    <message>
        <source>Žádaná</source>
        <translation>Demanded</translation>
    </message>
    <message>
        <source>Útlum</source>
        <translation>Setback</translation>
    </message>
    <message>
        <source>Odchylka</source>
        <translation>Deviation</translation>
    </message>
    <message>
        <source>Spojení</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Poslední čtení</source>
        <translation>Last reading</translation>
    </message>
    <message>
        <source>Sloupce přehledu</source>
        <translation>Overview columns</translation>
    </message>
    <message>
        <source>Dvojklik nebo Enter: stanice se stane adresou přístroje</source>
        <translation>Double click or Enter: the station becomes the device address</translation>
    </message>
    <message>
        <source>Stav</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Zavřít přehled stanic</source>
        <translation>Close the stations overview</translation>
    </message>
    <message>
        <source>čeká na čtení</source>
        <translation>waiting for a reading</translation>
    </message>
    <message>
        <source>Žádné stanice: zadejte adresy, nebo hledejte v okně Komunikační port.</source>
        <translation>No stations: enter addresses, or search in the Communication port window.</translation>
    </message>
    <message>
        <source>Stanic: %1</source>
        <translation>Stations: %1</translation>
    </message>
    <message>
        <source>„%1“ není adresa stanice: zadejte adresy 0 až 126 oddělené čárkou.</source>
        <translation>“%1” is no station address: enter addresses 0 to 126 separated by commas.</translation>
    </message>
    <message>
        <source>odpovídá</source>
        <translation>answering</translation>
    </message>
    <message>
        <source>port nedostupný</source>
        <translation>port unavailable</translation>
    </message>
    <message>
        <source>neodpovídá</source>
        <translation>not answering</translation>
    </message>
    <message>
        <source>Adresa přístroje: %1</source>
        <translation>Device address: %1</translation>
    </message>
    <message>
        <source>&amp;Použít</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Zavřít</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TrafficDecoder</name>
    <message>
        <source>žádost o stav FDL</source>
        <translation>FDL status request</translation>
    </message>
    <message>
        <source>odeslání dat s potvrzením</source>
        <translation>send data with acknowledge</translation>
    </message>
    <message>
        <source>odeslání a žádost o data</source>
        <translation>send and request data</translation>
    </message>
    <message>
        <source>odpověď s daty</source>
        <translation>response with data</translation>
    </message>
    <message>
        <source>potvrzení</source>
        <translation>acknowledgement</translation>
    </message>
    <message>
        <source>odmítnutí</source>
        <translation>refusal</translation>
    </message>
    <message>
        <source>neznámý kód funkce</source>
        <translation>unknown function code</translation>
    </message>
    <message>
        <source>čtení</source>
        <translation>read</translation>
    </message>
    <message>
        <source>zápis</source>
        <translation>write</translation>
    </message>
    <message>
        <source>uložení do EEPROM</source>
        <translation>save to EEPROM</translation>
    </message>
    <message>
        <source>text typu</source>
        <translation>type text</translation>
    </message>
    <message>
        <source>text verze</source>
        <translation>version text</translation>
    </message>
    <message>
        <source>neznámý příkaz %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>SD1, neúplný rámec</source>
        <translation>SD1, incomplete frame</translation>
    </message>
    <message>
        <source>neznámý začátek rámce %1</source>
        <translation>unknown frame start %1</translation>
    </message>
    <message>
        <source>SD2, neúplný rámec</source>
        <translation>SD2, incomplete frame</translation>
    </message>
    <message>
        <source>, %1 B dat</source>
        <translation>, %1 B of data</translation>
    </message>
    <message>
        <source>, tabulka %1</source>
        <translation>, table %1</translation>
    </message>
    <message>
        <source>odpověď za %1 ms</source>
        <translation>answer in %1 ms</translation>
    </message>
    <message>
        <source>bez odpovědi po %1 ms</source>
        <translation>no answer after %1 ms</translation>
    </message>
    <message>
        <source>neúplná odpověď (%1 B)</source>
        <translation>incomplete answer (%1 B)</translation>
    </message>
    <message>
        <source>neúplná odpověď (%1 z %2 B)</source>
        <translation>incomplete answer (%1 of %2 B)</translation>
    </message>
    <message>
        <source>chybný kontrolní součet</source>
        <translation>bad check sum</translation>
    </message>
    <message>
        <source>chybná délka (%1 B místo %2 B)</source>
        <translation>wrong length (%1 B instead of %2 B)</translation>
    </message>
    <message>
        <source>chybný rámec</source>
        <translation>malformed frame</translation>
    </message>
    <message>
        <source>odmítnuto (kód funkce %1)</source>
        <translation>refused (function code %1)</translation>
    </message>
    <message>
        <source>opakováno</source>
        <translation>sent again</translation>
    </message>
    <message>
        <source>odpověď jiné stanice (SA %1 pro DA %2)</source>
        <translation>answer of another station (SA %1 for DA %2)</translation>
    </message>
    <message>
        <source>port nedostupný</source>
        <translation>port unavailable</translation>
    </message>
</context>
<context>
    <name>TrafficWindow</name>
    <message>
        <source>Provoz na lince</source>
        <translation>Line traffic</translation>
    </message>
    <message>
        <source>Zadrží nové řádky, dokud nebude pokračováno</source>
        <translation>Holds new lines back until resumed</translation>
    </message>
    <message>
        <source>Smaže zobrazené řádky</source>
        <translation>Clears the lines shown</translation>
    </message>
    <message>
        <source>Uloží zobrazené řádky do textového souboru</source>
        <translation>Saves the lines shown to a text file</translation>
    </message>
    <message>
        <source>Začne počítat znovu od nuly</source>
        <translation>Starts counting again from zero</translation>
    </message>
    <message>
        <source>všechny řádky</source>
        <translation>all lines</translation>
    </message>
    <message>
        <source>jen chyby</source>
        <translation>errors only</translation>
    </message>
    <message>
        <source>Zobrazit:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>Zobrazit</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Statistika přenosů</source>
        <translation>Transaction statistics</translation>
    </message>
    <message>
        <source>Soubor %1 nelze uložit: %2</source>
        <translation>File %1 cannot be saved: %2</translation>
    </message>
    <message>
        <source>&amp;Pozastavit</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>S&amp;mazat</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>&amp;Uložit...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Vynulovat statistiku</source>
        <translation>&amp;Reset statistics</translation>
    </message>
    <message>
        <source>&amp;Zavřít</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Pokračovat</source>
        <translation>Res&amp;ume</translation>
    </message>
    <message>
        <source>Textový soubor [*.txt] (*.txt)</source>
        <translation>Text file [*.txt] (*.txt)</translation>
    </message>
</context>
<context>
    <name>TrendHistory</name>
    <message>
        <source>teplota vody</source>
        <translation>water temperature</translation>
    </message>
    <message>
        <source>venkovní teplota</source>
        <translation>outdoor temperature</translation>
    </message>
    <message>
        <source>žádaná</source>
        <translation>demanded</translation>
    </message>
    <message>
        <source>útlum</source>
        <translation>setback</translation>
    </message>
    <message>
        <source>odchylka</source>
        <translation>deviation</translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>Zatím žádné hodnoty: průběh se plní při zapnutém „aut. čtení“.</source>
        <translation>No values yet: the trend fills while “auto read” is on.</translation>
    </message>
    <message>
        <source>V zobrazeném úseku nejsou žádné hodnoty.</source>
        <translation>There are no values in the range shown.</translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>Průběh hodnot</source>
        <translation>Value trend</translation>
    </message>
    <message>
        <source>Obrázek PNG [*.png] (*.png)</source>
        <translation>PNG image [*.png] (*.png)</translation>
    </message>
    <message>
        <source>Tabulka CSV [*.csv] (*.csv)</source>
        <translation>CSV table [*.csv] (*.csv)</translation>
    </message>
    <message>
        <source>Průběh</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Topná křivka</source>
        <translation>Heating curve</translation>
    </message>
    <message>
        <source>naměřené hodnoty posledních 24 hodin v čase; kolečko a klávesy + − ← → mění úsek</source>
        <translation>measured values of the last 24 hours over time; the wheel and the keys + − ← → change the range</translation>
    </message>
    <message>
        <source>Kolečko myši: zvětšení kolem kurzoru · levé tažení: výběr úseku · pravé nebo prostřední tažení: posun · klávesy + − ← →</source>
        <translation>Mouse wheel: zoom around the cursor · left drag: select a range · right or middle drag: pan · keys + − ← →</translation>
    </message>
    <message>
        <source>žádaná teplota vody podle venkovní teploty, s pracovním bodem a poslední hodinou</source>
        <translation>demanded water temperature by outdoor temperature, with the operating point and the last hour</translation>
    </message>
    <message>
        <source>Topná křivka zatím nebyla přečtena.</source>
        <translation>The heating curve has not been read yet.</translation>
    </message>
    <message>
        <source>Topná křivka se čte z regulátoru...</source>
        <translation>Reading the heating curve from the regulator...</translation>
    </message>
    <message>
        <source>Topná křivka, jak ji regulátor držel při čtení v %1.</source>
        <translation>The heating curve as the regulator held it when read at %1.</translation>
    </message>
    <message>
        <source>Topnou křivku se nepodařilo přečíst; zobrazená je z čtení v %1.</source>
        <translation>The heating curve could not be read; the one shown is from the read at %1.</translation>
    </message>
    <message>
        <source>Topnou křivku se nepodařilo přečíst z regulátoru.</source>
        <translation>The heating curve could not be read from the regulator.</translation>
    </message>
    <message>
        <source>Topná křivka není známa: čtení z regulátoru se nepodařilo.</source>
        <translation>The heating curve is not known: reading it from the regulator failed.</translation>
    </message>
    <message>
        <source>Soubor %1 nelze uložit: %2</source>
        <translation>File %1 cannot be saved: %2</translation>
    </message>
    <message>
        <source>Tisk se nezdařil: %1</source>
        <translation>Printing failed: %1</translation>
    </message>
    <message>
        <source>Ukáže průběh hodnot ze souboru záznamu měření na vlastní kartě</source>
        <translation>Shows the values of a measurement log file on a page of their own</translation>
    </message>
    <message>
        <source>Záznam %1 nelze otevřít: %2</source>
        <translation>Log %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>%1: měření %2</source>
        <translation>%1: readings %2</translation>
    </message>
    <message>
        <source>Vynechané vadné řádky: %1 (řádky %2).</source>
        <translation>Damaged lines skipped: %1 (lines %2).</translation>
    </message>
    <message>
        <source>Průběh hodnot ze záznamu</source>
        <translation>Value trend from the log</translation>
    </message>
    <message>
        <source>naměřené hodnoty ze souboru záznamu v čase; kolečko a klávesy + − ← → mění úsek</source>
        <translation>measured values from the log file over time; the wheel and the keys + − ← → change the range</translation>
    </message>
    <message>
        <source>Záznam: %1</source>
        <translation>Log: %1</translation>
    </message>
    <message>
        <source>Průběh a topná křivka</source>
        <translation>Trend and heating curve</translation>
    </message>
    <message>
        <source>&amp;Zavřít</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Sledovat nejnovější</source>
        <translation>&amp;Follow newest</translation>
    </message>
    <message>
        <source>Uložit &amp;obrázek...</source>
        <translation>Save p&amp;icture...</translation>
    </message>
    <message>
        <source>Uložit &amp;CSV...</source>
        <translation>Save CS&amp;V...</translation>
    </message>
    <message>
        <source>&amp;Tisk...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>&amp;Načíst křivku</source>
        <translation>&amp;Read curve</translation>
    </message>
    <message>
        <source>Ote&amp;vřít záznam…</source>
        <translation>Open &amp;log…</translation>
    </message>
</context>
<context>
    <name>VersionInfo</name>
    <message>
        <source>© 2026 OSTREL v.o.s. Všechna práva vyhrazena.</source>
        <translation>© 2026 OSTREL v.o.s. All rights reserved.</translation>
    </message>
    <message>
        <source>-CPU %1</source>
        <translation>-CPU %1</translation>
    </message>
    <message>
        <source>-%1, Qt %2 nebo novější Qt 6</source>
        <translation>-%1, Qt %2 or a later Qt 6</translation>
    </message>
</context>
<context>
    <name>WeekProgramme</name>
    <message>
        <source>Dny týdne</source>
        <translation>Days of the week</translation>
    </message>
    <message>
        <source>Posuv teploty vody (±50°C)</source>
        <translation>Water temperature shift (±50°C)</translation>
    </message>
    <message>
        <source>Hodina a minuta posuvu</source>
        <translation>Shift hour and minute</translation>
    </message>
    <message>
        <source>Úroveň %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Úroveň %1: Posuv teploty vody</source>
        <translation>Level %1: Water temperature shift</translation>
    </message>
    <message>
        <source>Úroveň %1: Hodina posuvu</source>
        <translation>Level %1: Shift hour</translation>
    </message>
    <message>
        <source>Úroveň %1: Minuta posuvu</source>
        <translation>Level %1: Shift minute</translation>
    </message>
    <message>
        <source>Přečte týdenní režim regulátoru</source>
        <translation>Reads the regulator&apos;s weekly programme</translation>
    </message>
    <message>
        <source>Čtení týdenního režimu</source>
        <translation>Read weekly programme</translation>
    </message>
    <message>
        <source>Zapíše týdenní režim regulátoru</source>
        <translation>Writes the weekly programme to the regulator</translation>
    </message>
    <message>
        <source>Zápis týdenního režimu</source>
        <translation>Write weekly programme</translation>
    </message>
    <message>
        <source>Chyba při čtení dat z regulátoru</source>
        <translation>Error reading data from the regulator</translation>
    </message>
    <message>
        <source>Komunikace</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Čte&amp;ní</source>
        <translation>Rea&amp;d</translation>
    </message>
    <message>
        <source>Zá&amp;pis</source>
        <translation>Wr&amp;ite</translation>
    </message>
    <message>
        <source>Nic nezapsáno: opravte označená pole.</source>
        <translation>Nothing written: correct the marked fields.</translation>
    </message>
    <message>
        <source>Nic nezapsáno.</source>
        <translation>Nothing written.</translation>
    </message>
</context>
<context>
    <name>WindowJob</name>
    <message>
        <source>Čtu…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>Přečteno</source>
        <translation>Read complete</translation>
    </message>
    <message>
        <source>Čtení se nezdařilo</source>
        <translation>Reading failed</translation>
    </message>
    <message>
        <source>Zapisuji %1…</source>
        <translation>Writing %1…</translation>
    </message>
    <message>
        <source>Zapsáno</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>Zápis se nezdařil</source>
        <translation>Writing failed</translation>
    </message>
    <message>
        <source>Kontroluji spojení…</source>
        <translation>Checking the connection…</translation>
    </message>
    <message>
        <source>Regulátor odpovídá</source>
        <translation>The regulator answers</translation>
    </message>
    <message>
        <source>Regulátor neodpovídá</source>
        <translation>The regulator does not answer</translation>
    </message>
    <message>
        <source>Ukládám do EEPROM…</source>
        <translation>Storing to EEPROM…</translation>
    </message>
    <message>
        <source>Uloženo do EEPROM</source>
        <translation>Stored to EEPROM</translation>
    </message>
    <message>
        <source>Zápis do EEPROM se nezdařil</source>
        <translation>Writing to EEPROM failed</translation>
    </message>
</context>
<context>
    <name>WriteRecorder</name>
    <message>
        <source>Změny zapsané do regulátoru nelze zaznamenat do historie změn:
%1</source>
        <translation>The changes written to the regulator cannot be recorded in the change history:
%1</translation>
    </message>
    <message>
        <source>Historie změn</source>
        <translation>Change history</translation>
    </message>
</context>
<context>
    <name>WriteSummary</name>
    <message>
        <source>Adresa regulátoru</source>
        <translation>Regulator address</translation>
    </message>
    <message>
        <source>Chyba, špatně zadaný rozsah dat</source>
        <translation>Error, data out of range</translation>
    </message>
    <message>
        <source>Chyba při zápisu</source>
        <translation>Error while writing</translation>
    </message>
    <message>
        <source>Zápis nelze ověřit: regulátor po zápisu neodpověděl na čtení (%1).</source>
        <translation>The write cannot be verified: the regulator did not answer the read after the write (%1).</translation>
    </message>
    <message>
        <source>Regulátor nedrží, co bylo zapsáno:</source>
        <translation>The regulator does not hold what was written:</translation>
    </message>
    <message>
        <source>%1 – %2: regulátor drží %3 místo %4</source>
        <translation>%1 – %2: the regulator holds %3 instead of %4</translation>
    </message>
    <message>
        <source>Regulátor zůstal na adrese %1.</source>
        <translation>The regulator stayed at address %1.</translation>
    </message>
    <message>
        <source>Zapsáno: %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>nic</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>Nepotvrzeno (regulátor neodpověděl, mohl je převzít): %1</source>
        <translation>Not confirmed (the regulator did not answer and may have taken them): %1</translation>
    </message>
    <message>
        <source>Nezapsáno: %1</source>
        <translation>Not written: %1</translation>
    </message>
    <message>
        <source>odesláno %1, odpovídá na adrese %2</source>
        <translation>sent %1, answers at address %2</translation>
    </message>
    <message>
        <source>%1: odesláno %2, drží %3</source>
        <translation>%1: sent %2, holds %3</translation>
    </message>
    <message>
        <source>Zapsáno jen zčásti: některé části nebyly z regulátoru přečteny.</source>
        <translation>Written in part only: some parts were never read from the regulator.</translation>
    </message>
    <message>
        <source>Nic nebylo zapsáno.</source>
        <translation>Nothing was written.</translation>
    </message>
    <message>
        <source>Zápis byl přerušen.</source>
        <translation>The write was interrupted.</translation>
    </message>
    <message>
        <source>Nepřevzato (regulátor zápis potvrdil, ale drží jiné hodnoty): %1</source>
        <translation>Not kept (the regulator acknowledged the write but holds other values): %1</translation>
    </message>
    <message>
        <source>Neověřeno (regulátor zápis potvrdil, ale neodpověděl na čtení): %1</source>
        <translation>Not verified (the regulator acknowledged the write but did not answer the read): %1</translation>
    </message>
    <message>
        <source>Nezapsáno (nepřečteno: přečtěte je znovu tlačítkem Čtení): %1</source>
        <translation>Not written (not read: read them again with Read): %1</translation>
    </message>
    <message>
        <source>Potvrzení nepřišlo, ale regulátor hodnotu drží (%1).</source>
        <translation>Not acknowledged, but the regulator holds it (%1).</translation>
    </message>
    <message>
        <source>Nepotvrzeno, ale regulátor hodnoty drží: %1</source>
        <translation>Not acknowledged, but the regulator holds them: %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Simulovaný regulátor nelze spustit: %1</source>
        <translation>The simulated regulator cannot be started: %1</translation>
    </message>
</context>
</TS>
