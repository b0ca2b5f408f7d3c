<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>oktu</name>
    <message>
        <source>Assemble…</source>
        <translation>Montage…</translation>
    </message>
    <message>
        <source>Assemble a sound from one file per track</source>
        <translation>Einen Sound aus je einer Datei pro Spur zusammenstellen</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Spur</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Hören</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Peak (dBFS):</source>
        <translation>Spitze (dBFS):</translation>
    </message>
    <message>
        <source>Trim each running track to its smoothest loop within (ms):</source>
        <translation>Jede Fahrspur auf ihre glatteste Schleife kürzen, innerhalb von (ms):</translation>
    </message>
    <message>
        <source>Load set…</source>
        <translation>Satz laden…</translation>
    </message>
    <message>
        <source>Save set…</source>
        <translation>Satz speichern…</translation>
    </message>
    <message>
        <source>Assemble</source>
        <translation>Zusammenstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Drop sound files onto the rows, or choose each; the gun track is one file (the gun track) or two (the gun shoot and the breech back).</source>
        <translation>Ziehen Sie Sounddateien auf die Zeilen oder wählen Sie jede einzeln; die Kanonenspur ist eine Datei (die Kanonenspur) oder zwei (der Schuss und der Verschlussrücklauf).</translation>
    </message>
    <message>
        <source>Set file read: %1</source>
        <translation>Satzdatei gelesen: %1</translation>
    </message>
    <message>
        <source>Set file written: %1</source>
        <translation>Satzdatei geschrieben: %1</translation>
    </message>
    <message>
        <source>The set file could not be written: %1</source>
        <translation>Die Satzdatei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The set names no file yet: there is nothing to save</source>
        <translation>Der Satz nennt noch keine Datei: Es gibt nichts zu speichern</translation>
    </message>
    <message>
        <source>%1 cannot be played: %2</source>
        <translation>%1 kann nicht abgespielt werden: %2</translation>
    </message>
    <message>
        <source>Assembling…</source>
        <translation>Zusammenstellen läuft…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>%1 rückgängig machen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>%1 wiederholen</translation>
    </message>
    <message>
        <source>edit of %1</source>
        <translation>Eingabe in %1</translation>
    </message>
    <message>
        <source>marker move of %1</source>
        <translation>Markerverschiebung von %1</translation>
    </message>
    <message>
        <source>change of %1</source>
        <translation>Änderung von %1</translation>
    </message>
    <message>
        <source>label import</source>
        <translation>Import der Marken</translation>
    </message>
    <message>
        <source>assembled track ends</source>
        <translation>zusammengestellte Spurenden</translation>
    </message>
    <message>
        <source>Clear tracks</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Smooth loops</source>
        <translation>Schleifen glätten</translation>
    </message>
    <message>
        <source>No web browser could be started for the user guide. Open this file in one:
</source>
        <translation>Für das Handbuch konnte kein Webbrowser gestartet werden. Öffnen Sie diese Datei in einem:
</translation>
    </message>
    <message>
        <source> Wave File Opened :</source>
        <translation> Sounddatei geöffnet:</translation>
    </message>
    <message>
        <source>Now FILL ALL FIELDS with APPROPRIATE values</source>
        <translation>Jetzt ALLE FELDER mit PASSENDEN Werten FÜLLEN</translation>
    </message>
    <message>
        <source>When done Press  'Build and Save File'  button</source>
        <translation>Danach die Schaltfläche  „Erstellen und speichern“  drücken</translation>
    </message>
    <message>
        <source>Before Saving Please Open an Original Sound</source>
        <translation>Vor dem Speichern bitte einen Originalsound öffnen</translation>
    </message>
    <message>
        <source>Track ends read from the label file </source>
        <translation>Spurenden gelesen aus der Markendatei </translation>
    </message>
    <message>
        <source>Label file written: </source>
        <translation>Markendatei geschrieben: </translation>
    </message>
    <message>
        <source>The label file could not be written: </source>
        <translation>Die Markendatei konnte nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>Smooth this loop</source>
        <translation>Diese Schleife glätten</translation>
    </message>
    <message>
        <source>Track %1: from %2 s to %3 s, now from %4 s to %5 s, seam %6 (%7) to %8 (%9)</source>
        <translation>Spur %1: von %2 s bis %3 s, jetzt von %4 s bis %5 s, Übergang %6 (%7) zu %8 (%9)</translation>
    </message>
    <message>
        <source>Smooth loops: no end moved, the seams are at their best within %1 ms</source>
        <translation>Schleifen glätten: kein Ende verschoben, die Übergänge sind innerhalb von %1 ms am besten</translation>
    </message>
    <message>
        <source>Smooth loops: no running track could be measured</source>
        <translation>Schleifen glätten: keine Fahrspur konnte gemessen werden</translation>
    </message>
    <message>
        <source>Smooth loops: there is no sound to measure the seams of</source>
        <translation>Schleifen glätten: Es gibt keinen Sound, dessen Übergänge gemessen werden könnten</translation>
    </message>
    <message>
        <source>track %1: %2 (Edit%3)</source>
        <translation>Spur %1: %2 (Edit%3)</translation>
    </message>
    <message>
        <source>Do you really want to clear all data tracks</source>
        <translation>Wollen Sie wirklich alle Spuren leeren</translation>
    </message>
    <message>
        <source>File modified : do you want to save it before programing ?</source>
        <translation>Datei geändert: vor dem Flashen speichern?</translation>
    </message>
    <message>
        <source>Do you really want to abort the task ?</source>
        <translation>Wollen Sie die Aufgabe wirklich abbrechen?</translation>
    </message>
    <message>
        <source> !! Nothing to program !! please do something</source>
        <translation> !! Nichts zu flashen !! bitte zuerst ein Abbild erstellen</translation>
    </message>
    <message>
        <source>File modified : Before programing you have to save it</source>
        <translation>Datei geändert: Vor dem Flashen muss sie gespeichert werden</translation>
    </message>
    <message>
        <source>Open file to be compared to flash memory</source>
        <translation>Datei öffnen, die mit dem Flash-Speicher verglichen wird</translation>
    </message>
    <message>
        <source>No sound output available</source>
        <translation>Keine Audioausgabe verfügbar</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Open a sound file</source>
        <translation>Eine Sounddatei öffnen</translation>
    </message>
    <message>
        <source>Build and save the image file</source>
        <translation>Die Abbilddatei erstellen und speichern</translation>
    </message>
    <message>
        <source>Open an image file</source>
        <translation>Eine Abbilddatei öffnen</translation>
    </message>
    <message>
        <source>Abort the task</source>
        <translation>Die Aufgabe abbrechen</translation>
    </message>
    <message>
        <source>Tests on or off</source>
        <translation>Prüfungen an oder aus</translation>
    </message>
    <message>
        <source>Read the track ends from a label file</source>
        <translation>Die Spurenden aus einer Markendatei lesen</translation>
    </message>
    <message>
        <source>Write the track ends as a label file</source>
        <translation>Die Spurenden als Markendatei schreiben</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Move the running tracks' ends to where they loop most smoothly</source>
        <translation>Die Enden der Fahrspuren dorthin verschieben, wo sie am glattesten schleifen</translation>
    </message>
    <message>
        <source>The demo sound could not be written in </source>
        <translation>Der Demosound konnte nicht geschrieben werden in </translation>
    </message>
    <message>
        <source>All tests enabled</source>
        <translation>Alle Prüfungen aktiviert</translation>
    </message>
    <message>
        <source>WARNING Alls tests disabled</source>
        <translation>WARNUNG Alle Prüfungen deaktiviert</translation>
    </message>
    <message>
        <source>WARNING All tests disabled</source>
        <translation>WARNUNG Alle Prüfungen deaktiviert</translation>
    </message>
    <message>
        <source>Import labels…</source>
        <translation>Marken importieren…</translation>
    </message>
    <message>
        <source>Export labels…</source>
        <translation>Marken exportieren…</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>Show the whole sound (0)</source>
        <translation>Den ganzen Sound zeigen (0)</translation>
    </message>
    <message>
        <source>Zoom in (+, Ctrl+wheel)</source>
        <translation>Vergrößern (+, Strg+Mausrad)</translation>
    </message>
    <message>
        <source>Zoom out (-, Ctrl+wheel)</source>
        <translation>Verkleinern (-, Strg+Mausrad)</translation>
    </message>
    <message>
        <source>%1 to %2 s</source>
        <translation>%1 bis %2 s</translation>
    </message>
    <message>
        <source>Playing %1</source>
        <translation>Spiele %1</translation>
    </message>
    <message>
        <source>Playing %1 in a loop: Space or Esc stops</source>
        <translation>Spiele %1 in Schleife: Leertaste oder Esc stoppt</translation>
    </message>
    <message>
        <source>Click a track to hear it; drag a marker (Shift: to a rising zero crossing)</source>
        <translation>Spur anklicken zum Anhören; Marker ziehen (Umschalt: zu einem steigenden Nulldurchgang)</translation>
    </message>
    <message>
        <source>How far each track end may move to loop more smoothly</source>
        <translation>Wie weit jedes Spurende für eine glattere Schleife wandern darf</translation>
    </message>
    <message>
        <source>The sound appears here once it is imported or an image is opened.</source>
        <translation>Der Sound erscheint hier, sobald er importiert oder ein Abbild geöffnet ist.</translation>
    </message>
    <message>
        <source>Loop seam of track %1: %2 (measure %3)</source>
        <translation>Schleifenübergang von Spur %1: %2 (Maß %3)</translation>
    </message>
    <message>
        <source>Open Original  Sound File</source>
        <translation>Originalsound  öffnen</translation>
    </message>
    <message>
        <source>Build and Save  File</source>
        <translation>Erstellen und  speichern</translation>
    </message>
    <message>
        <source>Open  File</source>
        <translation>Datei  öffnen</translation>
    </message>
    <message>
        <source>Track End  ....  sec . ms</source>
        <translation>Spurende  .....  s . ms</translation>
    </message>
    <message>
        <source>Cranking</source>
        <translation>Anlass</translation>
    </message>
    <message>
        <source>Gun Track  ................ sec . ms </source>
        <translation>Kanonenspur  ..........  s . ms </translation>
    </message>
    <message>
        <source>Beginning  </source>
        <translation>Beginn  </translation>
    </message>
    <message>
        <source>Breech Back </source>
        <translation>Rücklauf </translation>
    </message>
    <message>
        <source>End of Shoot  </source>
        <translation>Schussende  </translation>
    </message>
    <message>
        <source>Clear all data tracks</source>
        <translation>Alle Spuren leeren</translation>
    </message>
    <message>
        <source>Tests  On /Off</source>
        <translation>Prüfung  an/aus</translation>
    </message>
    <message>
        <source>Parameters  .....................   sec</source>
        <translation>Parameter  .....................   s</translation>
    </message>
    <message>
        <source>Waiting for ESC Init</source>
        <translation>Warten auf ESC-Init</translation>
    </message>
    <message>
        <source>2 to 20 sec</source>
        <translation>2 bis 20 s</translation>
    </message>
    <message>
        <source>Engine Stop Delay</source>
        <translation>Abstellverzögerung</translation>
    </message>
    <message>
        <source>0.05 to 2 sec</source>
        <translation>0.05 bis 2 s</translation>
    </message>
    <message>
        <source>Cranking Filter</source>
        <translation>Anlassfilter</translation>
    </message>
    <message>
        <source>0.01 to 0.1 sec</source>
        <translation>0.01 bis 0.1 s</translation>
    </message>
    <message>
        <source>FLASH </source>
        <translation>FLASH </translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Flashen</translation>
    </message>
    <message>
        <source>Program flash</source>
        <translation>Flash beschreiben</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Read flash</source>
        <translation>Flash lesen</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Verify program</source>
        <translation>Flash prüfen</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>STATUS INFORMATIONS</source>
        <translation>STATUSMELDUNGEN</translation>
    </message>
    <message>
        <source>OKTU user guide</source>
        <translation>OKTU-Handbuch</translation>
    </message>
    <message>
        <source>Usage:
  oktu-cli build (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels FILE)
                 [--params P1,P2,P3] [--no-checks] [--smooth-loops [--loop-range MS]]
                 -o OUT.bin
  oktu-cli info IMAGE.bin [--json | --labels]
  oktu-cli ports [--watch]
  oktu-cli program IMAGE.bin --port PORT [--baud 38400|56000|57600|115200]
  oktu-cli read OUT.bin --port PORT [--baud ...]
  oktu-cli verify IMAGE.bin --port PORT [--baud ...]
  oktu-cli doctor [PORT] [--json]
  oktu-cli convert IN OUT.wav [--force]
  oktu-cli seams (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels FILE)
                 [--loop-range MS] [--json]
  oktu-cli demo OUT.wav [--labels OUT.txt] [--set DIR] [--force]
  oktu-cli assemble SET.txt [--peak DBFS] [--no-trim] -o OUT.wav [--labels OUT.txt]
  oktu-cli build --set SET.txt [--peak DBFS] [--no-trim] [--params P1,P2,P3] [--no-checks]
                 -o OUT.bin
  oktu-cli drive IMAGE.bin --throttle T:P,... [--stop-at S] [--gun-at S]
                 [--switch loop-end|at-once|crossfade:MS] [--length S] -o RUN.wav [--json]
Global options: --quiet (no progress), --help, --version.
'oktu-cli COMMAND --help' describes a command.
</source>
        <translation>Aufruf:
  oktu-cli build (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels FILE)
                 [--params P1,P2,P3] [--no-checks] [--smooth-loops [--loop-range MS]]
                 -o OUT.bin
  oktu-cli info IMAGE.bin [--json | --labels]
  oktu-cli ports [--watch]
  oktu-cli program IMAGE.bin --port PORT [--baud 38400|56000|57600|115200]
  oktu-cli read OUT.bin --port PORT [--baud ...]
  oktu-cli verify IMAGE.bin --port PORT [--baud ...]
  oktu-cli doctor [PORT] [--json]
  oktu-cli convert IN OUT.wav [--force]
  oktu-cli seams (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels FILE)
                 [--loop-range MS] [--json]
  oktu-cli demo OUT.wav [--labels OUT.txt] [--set DIR] [--force]
  oktu-cli assemble SET.txt [--peak DBFS] [--no-trim] -o OUT.wav [--labels OUT.txt]
  oktu-cli build --set SET.txt [--peak DBFS] [--no-trim] [--params P1,P2,P3] [--no-checks]
                 -o OUT.bin
  oktu-cli drive IMAGE.bin --throttle T:P,... [--stop-at S] [--gun-at S]
                 [--switch loop-end|at-once|crossfade:MS] [--length S] -o RUN.wav [--json]
Globale Optionen: --quiet (kein Fortschritt), --help, --version.
„oktu-cli BEFEHL --help“ beschreibt einen Befehl.
</translation>
    </message>
    <message>
        <source>Prepares the 1 MiB sound image of an engine-sound module and programs, reads or verifies the module's flash over a serial port; converts sound files to the module's sound.
Exit codes: 0 success; 1 the job failed (a refused file, a sound that cannot be decoded or is too long, a failed check, a module fault, a serial error); 2 wrong usage.
</source>
        <translation>Bereitet das 1-MiB-Soundabbild eines Motorsound-Moduls vor und beschreibt, liest oder prüft den Flash des Moduls über eine serielle Schnittstelle; wandelt Sounddateien in den Sound des Moduls um.
Exit-Codes: 0 Erfolg; 1 der Auftrag ist gescheitert (eine abgelehnte Datei, ein Sound, der nicht dekodiert werden kann oder zu lang ist, eine gescheiterte Prüfung, ein Modulfehler, ein serieller Fehler); 2 falscher Aufruf.
</translation>
    </message>
    <message>
        <source>missing command</source>
        <translation>Befehl fehlt</translation>
    </message>
    <message>
        <source>unknown command: </source>
        <translation>unbekannter Befehl: </translation>
    </message>
    <message>
        <source>missing command: the command comes first, then its options</source>
        <translation>Befehl fehlt: zuerst kommt der Befehl, dann seine Optionen</translation>
    </message>
    <message>
        <source>unexpected argument: </source>
        <translation>unerwartetes Argument: </translation>
    </message>
    <message>
        <source>option given more than once: --</source>
        <translation>Option mehr als einmal angegeben: --</translation>
    </message>
    <message>
        <source>missing file argument</source>
        <translation>Dateiargument fehlt</translation>
    </message>
    <message>
        <source>--sound and --image exclude each other</source>
        <translation>--sound und --image schließen einander aus</translation>
    </message>
    <message>
        <source>one of --sound FILE or --image FILE is required</source>
        <translation>--sound DATEI oder --image DATEI ist erforderlich</translation>
    </message>
    <message>
        <source>--raw applies to --sound FILE only</source>
        <translation>--raw gilt nur für --sound DATEI</translation>
    </message>
    <message>
        <source>missing OUT.wav argument</source>
        <translation>Argument OUT.wav fehlt</translation>
    </message>
    <message>
        <source>--tracks T1,...,T21 or --labels FILE is required</source>
        <translation>--tracks T1,...,T21 oder --labels DATEI ist erforderlich</translation>
    </message>
    <message>
        <source>--tracks and --labels exclude each other</source>
        <translation>--tracks und --labels schließen einander aus</translation>
    </message>
    <message>
        <source>--json and --labels exclude each other</source>
        <translation>--json und --labels schließen einander aus</translation>
    </message>
    <message>
        <source>-o OUT.bin is required</source>
        <translation>-o OUT.bin ist erforderlich</translation>
    </message>
    <message>
        <source>--tracks needs 21 comma-separated values, got </source>
        <translation>--tracks braucht 21 durch Kommas getrennte Werte, erhalten: </translation>
    </message>
    <message>
        <source>--params needs 3 comma-separated values, got </source>
        <translation>--params braucht 3 durch Kommas getrennte Werte, erhalten: </translation>
    </message>
    <message>
        <source>--port PORT is required</source>
        <translation>--port PORT ist erforderlich</translation>
    </message>
    <message>
        <source>--set gives the sound and the tracks; it excludes --</source>
        <translation>--set gibt Sound und Spuren an; es schließt aus: --</translation>
    </message>
    <message>
        <source>--peak and --no-trim apply to --set SET.txt only</source>
        <translation>--peak und --no-trim gelten nur für --set SET.txt</translation>
    </message>
    <message>
        <source>--peak must be a level from -40 to 12 dBFS, not </source>
        <translation>--peak muss ein Pegel von -40 bis 12 dBFS sein, nicht </translation>
    </message>
    <message>
        <source>-o OUT.wav is required</source>
        <translation>-o OUT.wav ist erforderlich</translation>
    </message>
    <message>
        <source>--loop-range must be a number of milliseconds from 0 to 50, not </source>
        <translation>--loop-range muss eine Zahl von Millisekunden von 0 bis 50 sein, nicht </translation>
    </message>
    <message>
        <source>--loop-range applies to --smooth-loops only</source>
        <translation>--loop-range gilt nur für --smooth-loops</translation>
    </message>
    <message>
        <source>--baud must be one of 38400, 56000, 57600, 115200, not </source>
        <translation>--baud muss 38400, 56000, 57600 oder 115200 sein, nicht </translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source> are the same file; an output may replace no input and no other output</source>
        <translation> sind dieselbe Datei; eine Ausgabe darf weder eine Eingabe noch eine andere Ausgabe ersetzen</translation>
    </message>
    <message>
        <source>internal error: </source>
        <translation>interner Fehler: </translation>
    </message>
    <message>
        <source> exists: add --force to replace it</source>
        <translation> existiert: --force ersetzt sie</translation>
    </message>
    <message>
        <source>Saved </source>
        <translation>Gespeichert: </translation>
    </message>
    <message>
        <source>The sound is too long for a WAV file</source>
        <translation>Der Sound ist zu lang für eine WAV-Datei</translation>
    </message>
    <message>
        <source>Track ends: </source>
        <translation>Spurenden: </translation>
    </message>
    <message>
        <source>Saved the track ends to </source>
        <translation>Spurenden gespeichert in </translation>
    </message>
    <message>
        <source>No loop seam could be measured</source>
        <translation>Kein Schleifenübergang konnte gemessen werden</translation>
    </message>
    <message>
        <source> and the 20 sound files it names</source>
        <translation> und die 20 Sounddateien, die er nennt</translation>
    </message>
    <message>
        <source>Plays the image as the module does, from its own bytes: the engine started at 0, the throttle along a course (SECONDS:PERCENT points, linear between them), a stop and shots; saves what sounds as a WAV file of the module's form (15625 Hz, 8-bit unsigned, mono) and tells every switch between tracks with the size of its jump.</source>
        <translation>Spielt das Abbild wie das Modul aus dessen eigenen Bytes: der Motor bei 0 gestartet, das Gas entlang eines Verlaufs (Punkte SEKUNDEN:PROZENT, linear dazwischen), ein Stopp und Schüsse; speichert das Gehörte als WAV-Datei in der Form des Moduls (15625 Hz, 8 Bit vorzeichenlos, mono) und nennt jeden Wechsel zwischen Spuren mit der Größe seines Sprungs.</translation>
    </message>
    <message>
        <source>--throttle T:P,... is required</source>
        <translation>--throttle T:P,... ist erforderlich</translation>
    </message>
    <message>
        <source>--throttle: </source>
        <translation>--throttle: </translation>
    </message>
    <message>
        <source>--stop-at must be a time from 0 to 600 s, not </source>
        <translation>--stop-at muss eine Zeit von 0 bis 600 s sein, nicht </translation>
    </message>
    <message>
        <source>--gun-at must be times from 0 to 600 s, comma-separated, not </source>
        <translation>--gun-at müssen Zeiten von 0 bis 600 s sein, durch Kommas getrennt, nicht </translation>
    </message>
    <message>
        <source>--switch must be loop-end, at-once or crossfade:MS with MS from 1 to 1000, not </source>
        <translation>--switch muss loop-end, at-once oder crossfade:MS mit MS von 1 bis 1000 sein, nicht </translation>
    </message>
    <message>
        <source>--length must be a time above 0 and at most 600 s, not </source>
        <translation>--length muss eine Zeit über 0 und höchstens 600 s sein, nicht </translation>
    </message>
    <message>
        <source>-o RUN.wav is required</source>
        <translation>-o RUN.wav ist erforderlich</translation>
    </message>
    <message>
        <source>the run would last 0 s: give --length S, or a time after 0 in --throttle, --stop-at or --gun-at</source>
        <translation>der Lauf würde 0 s dauern: --length S angeben, oder eine Zeit nach 0 in --throttle, --stop-at oder --gun-at</translation>
    </message>
    <message>
        <source>%1 s  #%2 to #%3  runs on</source>
        <translation>%1 s  #%2 zu #%3  läuft weiter</translation>
    </message>
    <message>
        <source>%1 s  #%2 to #%3  jump  %4 %5</source>
        <translation>%1 s  #%2 zu #%3  Sprung  %4 %5</translation>
    </message>
    <message>
        <source>%1 s  #%2 to #%3  crossfade</source>
        <translation>%1 s  #%2 zu #%3  Überblendung</translation>
    </message>
    <message>
        <source>Played %1 s (%2 samples); switches between tracks: %3</source>
        <translation>%1 s gespielt (%2 Samples); Wechsel zwischen Spuren: %3</translation>
    </message>
    <message>
        <source>the course has no point</source>
        <translation>der Verlauf hat keinen Punkt</translation>
    </message>
    <message>
        <source>'%1' is not a point SECONDS:PERCENT, such as 2.5:40</source>
        <translation>„%1“ ist kein Punkt SEKUNDEN:PROZENT, wie 2.5:40</translation>
    </message>
    <message>
        <source>'%1': the throttle must be from 0 to 100 %</source>
        <translation>„%1“: das Gas muss von 0 bis 100 % gehen</translation>
    </message>
    <message>
        <source>'%1': the time must be from 0 to %2 s</source>
        <translation>„%1“: die Zeit muss von 0 bis %2 s gehen</translation>
    </message>
    <message>
        <source>'%1': the time goes back from %2 s</source>
        <translation>„%1“: die Zeit geht zurück von %2 s</translation>
    </message>
    <message>
        <source>the course has more than %1 points</source>
        <translation>der Verlauf hat mehr als %1 Punkte</translation>
    </message>
    <message>
        <source>the track table cannot be played: %1</source>
        <translation>die Spurentabelle kann nicht gespielt werden: %1</translation>
    </message>
    <message>
        <source>%1 (%2 s) is not after %3 (%4 s)</source>
        <translation>%1 (%2 s) liegt nicht nach %3 (%4 s)</translation>
    </message>
    <message>
        <source>%1 (%2 s) comes before %3 (%4 s)</source>
        <translation>%1 (%2 s) kommt vor %3 (%4 s)</translation>
    </message>
    <message>
        <source>%1 (%2 s) lies outside the image's sound, from 0 s to %3 s</source>
        <translation>%1 (%2 s) liegt außerhalb des Sounds des Abbilds, von 0 s bis %3 s</translation>
    </message>
    <message>
        <source>the sound's start</source>
        <translation>der Anfang des Sounds</translation>
    </message>
    <message>
        <source>the end of track #%1</source>
        <translation>das Ende von Spur #%1</translation>
    </message>
    <message>
        <source>the gun track's beginning</source>
        <translation>der Beginn der Kanonenspur</translation>
    </message>
    <message>
        <source>the breech back</source>
        <translation>der Verschlussrücklauf</translation>
    </message>
    <message>
        <source>the end of shoot</source>
        <translation>das Schussende</translation>
    </message>
    <message>
        <source>The file could not be opened check if not already opened by an other program</source>
        <translation>Die Datei konnte nicht geöffnet werden; prüfen Sie, ob ein anderes Programm sie offen hält</translation>
    </message>
    <message>
        <source>ERROR : File is greater than allowed duration</source>
        <translation>FEHLER: Die Datei ist länger als erlaubt</translation>
    </message>
    <message>
        <source>ERROR : Bad flash size ! : </source>
        <translation>FEHLER: falsche Flash-Größe! : </translation>
    </message>
    <message>
        <source> : Is corrupted or not an Orvalen file</source>
        <translation> : ist beschädigt oder keine Orvalen-Datei</translation>
    </message>
    <message>
        <source>The file could not be writed, please check if not already opened</source>
        <translation>Die Datei konnte nicht geschrieben werden; prüfen Sie, ob sie bereits offen ist</translation>
    </message>
    <message>
        <source>ERROR during wrinting or corrupted File                        File not saved: </source>
        <translation>FEHLER beim Schreiben oder Datei beschädigt                        Datei nicht gespeichert: </translation>
    </message>
    <message>
        <source>File : </source>
        <translation>Datei: </translation>
    </message>
    <message>
        <source> is built and saved</source>
        <translation> ist erstellt und gespeichert</translation>
    </message>
    <message>
        <source>Not a regular file (a folder, a device or a pipe): </source>
        <translation>Keine normale Datei (ein Ordner, ein Gerät oder eine Pipe): </translation>
    </message>
    <message>
        <source>Init File could not be opened</source>
        <translation>Die Init-Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No serial port selected</source>
        <translation>Keine serielle Schnittstelle gewählt</translation>
    </message>
    <message>
        <source>Connected to: </source>
        <translation>Verbunden mit: </translation>
    </message>
    <message>
        <source> at: </source>
        <translation> mit: </translation>
    </message>
    <message>
        <source>Disconnected to:</source>
        <translation>Getrennt von:</translation>
    </message>
    <message>
        <source>RTS line not available on </source>
        <translation>RTS-Leitung nicht verfügbar an </translation>
    </message>
    <message>
        <source>No respond from the modul, operation aborted</source>
        <translation>Keine Antwort vom Modul, Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>Error : No respond from the modul, operation aborted</source>
        <translation>Fehler: Keine Antwort vom Modul, Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>Error : Incomplete block from the modul, operation aborted</source>
        <translation>Fehler: Unvollständiger Block vom Modul, Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>Error : Unexpected data from the modul, operation aborted</source>
        <translation>Fehler: Unerwartete Daten vom Modul, Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>ERROR : Modul not ready</source>
        <translation>FEHLER: Modul nicht bereit</translation>
    </message>
    <message>
        <source>ERROR : Connectiion failed, erasing not possible</source>
        <translation>FEHLER: Verbindung fehlgeschlagen, Löschen nicht möglich</translation>
    </message>
    <message>
        <source>Erasing flash in progress</source>
        <translation>Flash wird gelöscht</translation>
    </message>
    <message>
        <source>Erasing flash</source>
        <translation>Flash löschen</translation>
    </message>
    <message>
        <source>ERROR : Connection failed, erasing aborted</source>
        <translation>FEHLER: Verbindung fehlgeschlagen, Löschen abgebrochen</translation>
    </message>
    <message>
        <source>Erasing flash is done</source>
        <translation>Flash ist gelöscht</translation>
    </message>
    <message>
        <source>ERROR : Connection failed, programmation not possible</source>
        <translation>FEHLER: Verbindung fehlgeschlagen, Flashen nicht möglich</translation>
    </message>
    <message>
        <source>Programming Flash</source>
        <translation>Flashen</translation>
    </message>
    <message>
        <source>Programming page # </source>
        <translation>Flashe Seite # </translation>
    </message>
    <message>
        <source>ERROR : Writing failed</source>
        <translation>FEHLER: Schreiben fehlgeschlagen</translation>
    </message>
    <message>
        <source>Checking flash in progress</source>
        <translation>Flash wird geprüft</translation>
    </message>
    <message>
        <source>ERROR : Connection failed, Checking impossible</source>
        <translation>FEHLER: Verbindung fehlgeschlagen, Prüfen nicht möglich</translation>
    </message>
    <message>
        <source>Flash Programming successful</source>
        <translation>Flashen erfolgreich</translation>
    </message>
    <message>
        <source>Flash Programing failed</source>
        <translation>Flashen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Reading Flash</source>
        <translation>Flash lesen</translation>
    </message>
    <message>
        <source>Reading and Checking Flash</source>
        <translation>Flash lesen und prüfen</translation>
    </message>
    <message>
        <source>Readind and Checking file</source>
        <translation>Datei lesen und prüfen</translation>
    </message>
    <message>
        <source>Flash checking  failed at adresse = 0x</source>
        <translation>Flash-Prüfung  fehlgeschlagen an Adresse = 0x</translation>
    </message>
    <message>
        <source>Flash Checking  successful</source>
        <translation>Flash-Prüfung  erfolgreich</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Warten</translation>
    </message>
    <message>
        <source>Task aborted by user</source>
        <translation>Aufgabe vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>The module's flash is now incomplete: program it again</source>
        <translation>Der Flash des Moduls ist jetzt unvollständig: bitte erneut flashen</translation>
    </message>
    <message>
        <source>Port added: </source>
        <translation>Port hinzugekommen: </translation>
    </message>
    <message>
        <source>Port removed: </source>
        <translation>Port entfernt: </translation>
    </message>
    <message>
        <source>Cannot open the serial port</source>
        <translation>Die serielle Schnittstelle kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot set the rate of the serial port</source>
        <translation>Die Baudrate der seriellen Schnittstelle kann nicht gesetzt werden</translation>
    </message>
    <message>
        <source> (baud: </source>
        <translation> (Baud: </translation>
    </message>
    <message>
        <source>Cannot purge the serial port</source>
        <translation>Die serielle Schnittstelle kann nicht geleert werden</translation>
    </message>
    <message>
        <source>Cannot set the RTS line of the serial port</source>
        <translation>Die RTS-Leitung der seriellen Schnittstelle kann nicht gesetzt werden</translation>
    </message>
    <message>
        <source>Cannot write to the serial port</source>
        <translation>Auf die serielle Schnittstelle kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot read from the serial port</source>
        <translation>Von der seriellen Schnittstelle kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The serial port is not open</source>
        <translation>Die serielle Schnittstelle ist nicht offen</translation>
    </message>
    <message>
        <source>the write did not complete in time</source>
        <translation>das Schreiben wurde nicht rechtzeitig fertig</translation>
    </message>
    <message>
        <source>the device is gone (unplugged, or closed at the other end)</source>
        <translation>das Gerät ist weg (abgesteckt oder am anderen Ende geschlossen)</translation>
    </message>
    <message>
        <source> left</source>
        <translation> übrig</translation>
    </message>
    <message>
        <source>'%s' is not a valid floating point value</source>
        <translation>„%s“ ist keine gültige Dezimalzahl</translation>
    </message>
    <message>
        <source>ERROR Track is over memory size</source>
        <translation>FEHLER Die Spur überschreitet die Speichergröße</translation>
    </message>
    <message>
        <source>ERROR Track is greater than maximum range</source>
        <translation>FEHLER Die Spur ist größer als der maximale Bereich</translation>
    </message>
    <message>
        <source>ERROR Time over limits</source>
        <translation>FEHLER Zeit außerhalb der Grenzen</translation>
    </message>
    <message>
        <source>ERROR Beginning of gun track must be greateror equal to track 22</source>
        <translation>FEHLER Der Beginn der Kanonenspur muss größer oder gleich Spur 22 sein</translation>
    </message>
    <message>
        <source>ERROR Gun shoot too short</source>
        <translation>FEHLER Kanonenschuss zu kurz</translation>
    </message>
    <message>
        <source>ERROR Breech back too short</source>
        <translation>FEHLER Verschlussrücklauf zu kurz</translation>
    </message>
    <message>
        <source>ERROR Gun shoot too long</source>
        <translation>FEHLER Kanonenschuss zu lang</translation>
    </message>
    <message>
        <source>ERROR Breech back too long</source>
        <translation>FEHLER Verschlussrücklauf zu lang</translation>
    </message>
    <message>
        <source>ERROR Waiting for ESC Init it too short</source>
        <translation>FEHLER Warten auf ESC-Init zu kurz</translation>
    </message>
    <message>
        <source>ERROR Engine Stop Delay it too short</source>
        <translation>FEHLER Abstellverzögerung zu kurz</translation>
    </message>
    <message>
        <source>ERROR Cranking Delay it too short</source>
        <translation>FEHLER Anlassverzögerung zu kurz</translation>
    </message>
    <message>
        <source>ERROR Track%1 is too short</source>
        <translation>FEHLER Spur%1 ist zu kurz</translation>
    </message>
    <message>
        <source>ERROR Track %1 is not valid</source>
        <translation>FEHLER Spur %1 ist ungültig</translation>
    </message>
    <message>
        <source>ERROR Track %1 is too short</source>
        <translation>FEHLER Spur %1 ist zu kurz</translation>
    </message>
    <message>
        <source>ERROR Track %1 is too long</source>
        <translation>FEHLER Spur %1 ist zu lang</translation>
    </message>
    <message>
        <source>no file for %1</source>
        <translation>keine Datei für %1</translation>
    </message>
    <message>
        <source>no file for the gun track: give gun (one file), or shoot and breech</source>
        <translation>keine Datei für die Kanonenspur: gun (eine Datei) oder shoot und breech angeben</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>diese Datei gibt es nicht</translation>
    </message>
    <message>
        <source>not a regular file (a folder, a device or a pipe)</source>
        <translation>keine normale Datei (ein Ordner, ein Gerät oder eine Pipe)</translation>
    </message>
    <message>
        <source>it cannot be opened for reading</source>
        <translation>sie kann nicht zum Lesen geöffnet werden</translation>
    </message>
    <message>
        <source>not a sound file (%1)</source>
        <translation>keine Sounddatei (%1)</translation>
    </message>
    <message>
        <source>it cannot be decoded: %1</source>
        <translation>sie kann nicht dekodiert werden: %1</translation>
    </message>
    <message>
        <source>it holds no sound (0 samples at 15625 Hz)</source>
        <translation>sie enthält keinen Sound (0 Samples bei 15625 Hz)</translation>
    </message>
    <message>
        <source>the pieces last %1 s together, %2 s more than the module holds (%3 s); the longest: %4</source>
        <translation>die Stücke dauern zusammen %1 s, %2 s mehr als das Modul fasst (%3 s); die längsten: %4</translation>
    </message>
    <message>
        <source>%1 (%2, %3 s)</source>
        <translation>%1 (%2, %3 s)</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>the peak must be a level from %1 to %2 dBFS</source>
        <translation>die Spitze muss ein Pegel von %1 bis %2 dBFS sein</translation>
    </message>
    <message>
        <source>Assembled %1 pieces: %2 samples, %3 s of the module's %4 s</source>
        <translation>%1 Stücke zusammengestellt: %2 Samples, %3 s der %4 s des Moduls</translation>
    </message>
    <message>
        <source>%1: %2 s from %3 (%4)</source>
        <translation>%1: %2 s aus %3 (%4)</translation>
    </message>
    <message>
        <source>, its end trimmed by %1 ms for a smooth loop</source>
        <translation>, sein Ende um %1 ms gekürzt für eine glatte Schleife</translation>
    </message>
    <message>
        <source>Level: gain %1 dB, the loudest sample from %2 to %3, %4</source>
        <translation>Pegel: Verstärkung %1 dB, das lauteste Sample von %2 bis %3, %4</translation>
    </message>
    <message>
        <source>Level: the set is silent, no gain</source>
        <translation>Pegel: der Satz ist still, keine Verstärkung</translation>
    </message>
    <message>
        <source>: choose a lower peak to avoid distortion</source>
        <translation>: einen niedrigeren Spitzenpegel wählen, um Verzerrung zu vermeiden</translation>
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation>%1: Zeile %2: %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>not a label; a label is a start time, a tab, an end time, a tab and a name</source>
        <translation>keine Marke; eine Marke ist eine Startzeit, ein Tab, eine Endzeit, ein Tab und ein Name</translation>
    </message>
    <message>
        <source>'%1' is not a time in seconds</source>
        <translation>„%1“ ist keine Zeit in Sekunden</translation>
    </message>
    <message>
        <source>'%1' is not a time in seconds; the decimal mark is "."</source>
        <translation>„%1“ ist keine Zeit in Sekunden; das Dezimalzeichen ist "."</translation>
    </message>
    <message>
        <source>the file holds no labels</source>
        <translation>die Datei enthält keine Marken</translation>
    </message>
    <message>
        <source>the file ends after %1 labels; a label file holds 20 regions (the 18 tracks back to back from 0, the gun shoot, the breech back) or 21 points (the 21 track ends)</source>
        <translation>die Datei endet nach %1 Marken; eine Markendatei enthält 20 Bereiche (die 18 Spuren lückenlos ab 0, den Schuss, den Verschlussrücklauf) oder 21 Punkte (die 21 Spurenden)</translation>
    </message>
    <message>
        <source>a 22nd label; a label file holds 20 regions (the 18 tracks back to back from 0, the gun shoot, the breech back) or 21 points (the 21 track ends)</source>
        <translation>eine 22. Marke; eine Markendatei enthält 20 Bereiche (die 18 Spuren lückenlos ab 0, den Schuss, den Verschlussrücklauf) oder 21 Punkte (die 21 Spurenden)</translation>
    </message>
    <message>
        <source>21 labels are the 21 track ends, and this one does not end where it starts</source>
        <translation>21 Marken sind die 21 Spurenden, und diese endet nicht dort, wo sie beginnt</translation>
    </message>
    <message>
        <source>the first region, %1, starts at %2 s; the cranking starts at 0</source>
        <translation>der erste Bereich, %1, beginnt bei %2 s; das Anlassen beginnt bei 0</translation>
    </message>
    <message>
        <source>a gap of %1 ms between %2 and %3; regions that follow each other must meet within 0.5 ms</source>
        <translation>eine Lücke von %1 ms zwischen %2 und %3; aufeinanderfolgende Bereiche müssen sich auf 0.5 ms genau treffen</translation>
    </message>
    <message>
        <source>%2 and %3 overlap by %1 ms; regions that follow each other must meet within 0.5 ms</source>
        <translation>%2 und %3 überlappen um %1 ms; aufeinanderfolgende Bereiche müssen sich auf 0.5 ms genau treffen</translation>
    </message>
    <message>
        <source>"%1" (line %2)</source>
        <translation>„%1“ (Zeile %2)</translation>
    </message>
    <message>
        <source>the label on line %1</source>
        <translation>die Marke in Zeile %1</translation>
    </message>
    <message>
        <source>larger than 1 MiB, not a label file</source>
        <translation>größer als 1 MiB, keine Markendatei</translation>
    </message>
    <message>
        <source>%1 s lies in the first %2 samples of the sound file, which its import skips</source>
        <translation>%1 s liegt in den ersten %2 Samples der Sounddatei, die der Import überspringt</translation>
    </message>
    <message>
        <source>track %1: the sound is empty</source>
        <translation>Spur %1: der Sound ist leer</translation>
    </message>
    <message>
        <source>track %1: from %2 s to %3 s lies outside the sound, which is %4 s long</source>
        <translation>Spur %1: von %2 s bis %3 s liegt außerhalb des Sounds, der %4 s lang ist</translation>
    </message>
    <message>
        <source>track %1: %2 ms long, shorter than the seam window of %3 ms</source>
        <translation>Spur %1: %2 ms lang, kürzer als das Übergangsfenster von %3 ms</translation>
    </message>
    <message>
        <source>track %1: its ends are in the wrong order, it would end at %3 s before it starts at %2 s</source>
        <translation>Spur %1: ihre Enden sind in falscher Reihenfolge, sie würde bei %3 s enden, bevor sie bei %2 s beginnt</translation>
    </message>
    <message>
        <source>unknown track '%1'; a track is 1 to 18, gun, shoot or breech</source>
        <translation>unbekannte Spur „%1“; eine Spur ist 1 bis 18, gun, shoot oder breech</translation>
    </message>
    <message>
        <source>no file after the track; a line is TRACK PATH</source>
        <translation>keine Datei nach der Spur; eine Zeile ist SPUR PFAD</translation>
    </message>
    <message>
        <source>%1 is given twice (first on line %2)</source>
        <translation>%1 ist zweimal angegeben (zuerst in Zeile %2)</translation>
    </message>
    <message>
        <source>%1 and %2 (line %3) exclude each other: the gun track is one file (gun) or two (shoot and breech)</source>
        <translation>%1 und %2 (Zeile %3) schließen einander aus: die Kanonenspur ist eine Datei (gun) oder zwei (shoot und breech)</translation>
    </message>
    <message>
        <source>the path holds a zero byte</source>
        <translation>der Pfad enthält ein Nullbyte</translation>
    </message>
    <message>
        <source>the set names no running track (2 to 17); a line is TRACK PATH</source>
        <translation>der Satz nennt keine Fahrspur (2 bis 17); eine Zeile ist SPUR PFAD</translation>
    </message>
    <message>
        <source>larger than 64 KiB, not a set file</source>
        <translation>größer als 64 KiB, keine Satzdatei</translation>
    </message>
    <message>
        <source>%1: the path '%2' cannot be written in a set file (a line break, or a blank at its start or end)</source>
        <translation>%1: der Pfad „%2“ kann nicht in eine Satzdatei geschrieben werden (ein Zeilenumbruch, oder ein Leerzeichen am Anfang oder Ende)</translation>
    </message>
    <message>
        <source>tracks %1 to %2</source>
        <translation>Spuren %1 bis %2</translation>
    </message>
    <message>
        <source>'%1' is no range of running tracks; a range is A-B, from 2 to 17</source>
        <translation>„%1“ ist kein Bereich von Fahrspuren; ein Bereich ist A-B, von 2 bis 17</translation>
    </message>
    <message>
        <source>the range %1 reaches beyond the running tracks 2 to 17</source>
        <translation>der Bereich %1 reicht über die Fahrspuren 2 bis 17 hinaus</translation>
    </message>
    <message>
        <source>the range %1 must hold two tracks or more, the lower first</source>
        <translation>der Bereich %1 muss zwei oder mehr Spuren umfassen, die niedrigere zuerst</translation>
    </message>
    <message>
        <source>the range %1</source>
        <translation>der Bereich %1</translation>
    </message>
    <message>
        <source>%1 overlaps %2 (line %3)</source>
        <translation>%1 überschneidet sich mit %2 (Zeile %3)</translation>
    </message>
    <message>
        <source>%1 lies in %2 (line %3)</source>
        <translation>%1 liegt in %2 (Zeile %3)</translation>
    </message>
    <message>
        <source>'%1' gives no speeds; write @FROM-TO, for example @1.0-2.0</source>
        <translation>„%1“ gibt keine Geschwindigkeiten an; @VON-BIS schreiben, zum Beispiel @1.0-2.0</translation>
    </message>
    <message>
        <source>the speeds %1 must lie above 0 and at most %2 (1 plays the recording as it is)</source>
        <translation>die Geschwindigkeiten %1 müssen über 0 und höchstens %2 sein (1 spielt die Aufnahme, wie sie ist)</translation>
    </message>
    <message>
        <source>the speeds %1 run down; write the lower first</source>
        <translation>die Geschwindigkeiten %1 fallen; die niedrigere zuerst schreiben</translation>
    </message>
    <message>
        <source>'%1' gives no length; write seconds with an s, for example 1.2s</source>
        <translation>„%1“ gibt keine Länge an; Sekunden mit einem s schreiben, zum Beispiel 1.2s</translation>
    </message>
    <message>
        <source>the length %1 s lies outside %2 s to %3 s, the lengths a running track may have</source>
        <translation>die Länge %1 s liegt außerhalb von %2 s bis %3 s, den Längen, die eine Fahrspur haben darf</translation>
    </message>
    <message>
        <source>the speeds are given twice: '%1' and '%2'</source>
        <translation>die Geschwindigkeiten sind zweimal angegeben: „%1“ und „%2“</translation>
    </message>
    <message>
        <source>the length is given twice: '%1' and '%2'</source>
        <translation>die Länge ist zweimal angegeben: „%1“ und „%2“</translation>
    </message>
    <message>
        <source>%1: the path '%2' cannot be written in a range line (its last word would read as speeds or a length)</source>
        <translation>%1: der Pfad „%2“ kann nicht in eine Bereichszeile geschrieben werden (sein letztes Wort würde als Geschwindigkeiten oder Länge gelesen)</translation>
    </message>
    <message>
        <source>%1: the range %2 does not hold the same file on each of its tracks</source>
        <translation>%1: der Bereich %2 hat nicht auf jeder seiner Spuren dieselbe Datei</translation>
    </message>
    <message>
        <source>it holds no sound</source>
        <translation>sie enthält keinen Sound</translation>
    </message>
    <message>
        <source>the recording is silent: there is no engine to hear</source>
        <translation>die Aufnahme ist still: es ist kein Motor zu hören</translation>
    </message>
    <message>
        <source>no steady period found in the recording: an engine running steadily repeats its sound every %1 to %2 ms, noise does not</source>
        <translation>keine gleichmäßige Periode in der Aufnahme gefunden: ein gleichmäßig laufender Motor wiederholt seinen Klang alle %1 bis %2 ms, Rauschen nicht</translation>
    </message>
    <message>
        <source>the recording lasts %1 ms, too short to find the engine's period (at least %2 ms)</source>
        <translation>die Aufnahme dauert %1 ms, zu kurz, um die Periode des Motors zu finden (mindestens %2 ms)</translation>
    </message>
    <message>
        <source>at speed %1 one period lasts %2 ms: no whole number of periods makes a track of %3 s to %4 s</source>
        <translation>bei Geschwindigkeit %1 dauert eine Periode %2 ms: keine ganze Zahl von Perioden ergibt eine Spur von %3 s bis %4 s</translation>
    </message>
    <message>
        <source>at speed %1 it needs %2 s of the recording, which holds %3 s</source>
        <translation>bei Geschwindigkeit %1 braucht es %2 s der Aufnahme, die %3 s lang ist</translation>
    </message>
    <message>
        <source>, at speed %1: %2 periods of %3 ms (%4 Hz firing), seam %5 (%6)</source>
        <translation>, bei Geschwindigkeit %1: %2 Perioden zu %3 ms (%4 Hz Zündfolge), Übergang %5 (%6)</translation>
    </message>
    <message>
        <source>%1 at speed %2 (%3)</source>
        <translation>%1 bei Geschwindigkeit %2 (%3)</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Fahren</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>Start the engine: the cranking, then idle (Alt+S)</source>
        <translation>Den Motor starten: das Anlassen, dann Leerlauf (Alt+S)</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>St&amp;oppen</translation>
    </message>
    <message>
        <source>Stop the engine: the stop track after the Engine Stop Delay (Alt+O)</source>
        <translation>Den Motor abstellen: die Stoppspur nach der Abstellverzögerung (Alt+O)</translation>
    </message>
    <message>
        <source>&amp;Gun</source>
        <translation>&amp;Kanone</translation>
    </message>
    <message>
        <source>Fire the gun: the gun shoot, then the breech back (Alt+G)</source>
        <translation>Kanone abfeuern: der Schuss, dann der Verschlussrücklauf (Alt+K)</translation>
    </message>
    <message>
        <source>Play a &amp;course</source>
        <translation>&amp;Verlauf spielen</translation>
    </message>
    <message>
        <source>Start, idle until the engine is ready, up to full speed in %1 s, %2 s there, back to idle in %1 s, then stop (Alt+C)</source>
        <translation>Starten, Leerlauf bis der Motor bereit ist, in %1 s auf Vollgas, %2 s dort, in %1 s zurück in den Leerlauf, dann Stopp (Alt+V)</translation>
    </message>
    <message>
        <source>&amp;Throttle</source>
        <translation>&amp;Gas</translation>
    </message>
    <message>
        <source>Up / Down: one band, one running track; Page Up / Page Down: four; Home: idle; End: full speed</source>
        <translation>Auf / Ab: eine Stufe, eine Fahrspur; Bild auf / Bild ab: vier; Pos1: Leerlauf; Ende: Vollgas</translation>
    </message>
    <message>
        <source>%1 %: %2</source>
        <translation>%1 %: %2</translation>
    </message>
    <message>
        <source>S&amp;witch</source>
        <translation>&amp;Wechsel</translation>
    </message>
    <message>
        <source>When the playing track hands over to the one the throttle selects</source>
        <translation>Wann die spielende Spur an die vom Gas gewählte übergibt</translation>
    </message>
    <message>
        <source>at the loop's end</source>
        <translation>am Schleifenende</translation>
    </message>
    <message>
        <source>at once</source>
        <translation>sofort</translation>
    </message>
    <message>
        <source>with a crossfade of</source>
        <translation>mit einer Überblendung von</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Engine off: Alt+S starts it, Alt+C plays a course</source>
        <translation>Motor aus: Alt+S startet ihn, Alt+V spielt einen Verlauf</translation>
    </message>
    <message>
        <source>Playing: %1</source>
        <translation>Es spielt: %1</translation>
    </message>
    <message>
        <source>Playing: %1, on the course</source>
        <translation>Es spielt: %1, im Verlauf</translation>
    </message>
    <message>
        <source>silence</source>
        <translation>Stille</translation>
    </message>
    <message>
        <source>The ESC is not ready: the throttle reads 0 % for %1 s more</source>
        <translation>Der ESC ist nicht bereit: das Gas steht noch %1 s auf 0 %</translation>
    </message>
    <message>
        <source>Last switch: %1</source>
        <translation>Letzter Wechsel: %1</translation>
    </message>
    <message>
        <source>%1 to %2: %3 (%4)</source>
        <translation>%1 zu %2: %3 (%4)</translation>
    </message>
    <message>
        <source>%1 to %2: runs on</source>
        <translation>%1 zu %2: läuft weiter</translation>
    </message>
    <message>
        <source>%1 to %2: crossfade</source>
        <translation>%1 zu %2: Überblendung</translation>
    </message>
    <message>
        <source>Steps down at the loop's end:</source>
        <translation>Schritte abwärts am Schleifenende:</translation>
    </message>
    <message>
        <source>How each step down by one band will be heard; a step up runs on into the next track, with no jump</source>
        <translation>Wie jeder Schritt um eine Stufe abwärts zu hören ist; ein Schritt aufwärts läuft ohne Sprung in die nächste Spur</translation>
    </message>
    <message>
        <source>There is no sound to play: open a sound file or an image first</source>
        <translation>Es gibt keinen Sound zum Spielen: zuerst eine Sounddatei oder ein Abbild öffnen</translation>
    </message>
    <message>
        <source>Smooth loops: the sound is assembled from %1 pieces: no end leaves a join where that would take the join inside a loop</source>
        <translation>Schleifen glätten: der Sound ist aus %1 Stücken zusammengestellt: kein Ende verlässt eine Naht, wenn die Naht dadurch in eine Schleife käme</translation>
    </message>
    <message>
        <source>Track %1: kept on the joins of its piece, seam %2 (%3): its piece does not loop cleanly on itself, and an end moved off a join would take the join's click into the next loop</source>
        <translation>Spur %1: auf den Nähten ihres Stücks belassen, Übergang %2 (%3): ihr Stück schleift nicht sauber in sich, und ein von einer Naht weggerücktes Ende brächte das Knacken der Naht in die nächste Schleife</translation>
    </message>
    <message>
        <source>Smooth loops: Assemble… with the trim on cuts each running track's piece where it loops cleanly</source>
        <translation>Schleifen glätten: Zusammenstellen… mit Kürzen schneidet das Stück jeder Fahrspur dort, wo es sauber schleift</translation>
    </message>
    <message>
        <source>Track %1: the join of two pieces at %2 s lies inside its loop and is heard at every repeat</source>
        <translation>Spur %1: die Naht zweier Stücke bei %2 s liegt in ihrer Schleife und ist bei jeder Wiederholung zu hören</translation>
    </message>
    <message>
        <source>Track %1: the sound clicks by itself inside its loop at %2 s, %3 (%4)</source>
        <translation>Spur %1: der Sound knackt von selbst in ihrer Schleife bei %2 s, %3 (%4)</translation>
    </message>
    <message>
        <source>%1: there is no such file</source>
        <translation>%1: diese Datei gibt es nicht</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is none of the files OKTU opens: a sound, an image (.bin), a label file or a set file</source>
        <translation>%1 ist keine der Dateien, die OKTU öffnet: ein Sound, ein Abbild (.bin), eine Markendatei oder eine Satzdatei</translation>
    </message>
    <message>
        <source>Running tracks from one recording</source>
        <translation>Fahrspuren aus einer Aufnahme</translation>
    </message>
    <message>
        <source>Tracks A to B play one recording of the engine running steadily at speeds rising in equal steps, each cut at whole periods of the engine.</source>
        <translation>Die Spuren A bis B spielen eine Aufnahme des gleichmäßig laufenden Motors mit in gleichen Schritten steigenden Geschwindigkeiten, jede auf ganze Perioden des Motors geschnitten.</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Spuren</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>Geschwindigkeiten</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Add range</source>
        <translation>Bereich hinzufügen</translation>
    </message>
    <message>
        <source>The range's first running track</source>
        <translation>Die erste Fahrspur des Bereichs</translation>
    </message>
    <message>
        <source>The range's last running track</source>
        <translation>Die letzte Fahrspur des Bereichs</translation>
    </message>
    <message>
        <source>The speed of the first track: 1 plays the recording as it is, 2 an octave higher</source>
        <translation>Die Geschwindigkeit der ersten Spur: 1 spielt die Aufnahme, wie sie ist, 2 eine Oktave höher</translation>
    </message>
    <message>
        <source>The speed of the last track</source>
        <translation>Die Geschwindigkeit der letzten Spur</translation>
    </message>
    <message>
        <source>About how long each track lasts: the whole number of the engine's periods nearest it</source>
        <translation>Ungefähr so lang dauert jede Spur: die nächstliegende ganze Zahl von Perioden des Motors</translation>
    </message>
    <message>
        <source>Hear the range's tracks one after the other</source>
        <translation>Die Spuren des Bereichs nacheinander anhören</translation>
    </message>
    <message>
        <source>Open a recent sound, image or set file</source>
        <translation>Einen zuletzt geöffneten Sound, ein Abbild oder einen Satz öffnen</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>&amp;%1  %2   (%3)</source>
        <translation>&amp;%1  %2   (%3)</translation>
    </message>
    <message>
        <source>The set file was not written: %1 is a sound that the set names; choose another name</source>
        <translation>Die Satzdatei wurde nicht geschrieben: %1 ist ein Sound, den der Satz nennt; wählen Sie einen anderen Namen</translation>
    </message>
    <message>
        <source>Hear the sound as the module plays it, from the fields as they stand</source>
        <translation>Den Sound hören, wie das Modul ihn spielt, aus den Feldern, wie sie stehen</translation>
    </message>
    <message>
        <source>Usage: oktu [FILE]...
Opens the OKTU window, then each FILE by its kind: a sound (WAV, FLAC, Ogg, Opus, MP3, AIFF), an image (.bin), a label file or a set file.
Options: --help, --version; -- ends the options, for a FILE whose name starts with -.</source>
        <translation>Aufruf: oktu [DATEI]...
Öffnet das OKTU-Fenster, dann jede DATEI nach ihrer Art: ein Sound (WAV, FLAC, Ogg, Opus, MP3, AIFF), ein Abbild (.bin), eine Markendatei oder eine Satzdatei.
Optionen: --help, --version; -- beendet die Optionen, für eine DATEI, deren Name mit - beginnt.</translation>
    </message>
    <message>
        <source>oktu: unknown option: %1
Try 'oktu --help'.</source>
        <translation>oktu: unbekannte Option: %1
„oktu --help“ versuchen.</translation>
    </message>
    <message>
        <source>The module did not answer: check that it is powered, that its cable is plugged in and wired (TX, RX, ground and RTS), and that the baud rate is the module's</source>
        <translation>Das Modul hat nicht geantwortet: prüfen Sie, ob es Strom hat, ob sein Kabel eingesteckt und richtig verdrahtet ist (TX, RX, Masse und RTS) und ob die Baudrate die des Moduls ist</translation>
    </message>
    <message>
        <source>(gone) </source>
        <translation>(weg) </translation>
    </message>
    <message>
        <source>%1 and %2 exclude each other: the gun track is one file (gun) or two (shoot and breech)</source>
        <translation>%1 und %2 schließen einander aus: die Kanonenspur ist eine Datei (gun) oder zwei (shoot und breech)</translation>
    </message>
    <message>
        <source>%1 overlaps %2</source>
        <translation>%1 überschneidet sich mit %2</translation>
    </message>
    <message>
        <source>In the table: Enter chooses a row's file, Space plays it, Delete clears it.</source>
        <translation>In der Tabelle: Eingabe wählt die Datei einer Zeile, Leertaste spielt sie, Entf leert sie.</translation>
    </message>
    <message>
        <source>track %1</source>
        <translation>Spur %1</translation>
    </message>
    <message>
        <source>an empty name names no file: </source>
        <translation>ein leerer Name nennt keine Datei: </translation>
    </message>
    <message>
        <source>gun track beginning</source>
        <translation>Beginn der Kanonenspur</translation>
    </message>
    <message>
        <source>breech back</source>
        <translation>Verschlussrücklauf</translation>
    </message>
    <message>
        <source>end of shoot</source>
        <translation>Schussende</translation>
    </message>
    <message>
        <source> Fix: </source>
        <translation> Abhilfe: </translation>
    </message>
    <message>
        <source> (run: </source>
        <translation> (Befehl: </translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>{} exists.</source>
        <translation>{} existiert.</translation>
    </message>
    <message>
        <source>{} exists ({}).</source>
        <translation>{} existiert ({}).</translation>
    </message>
    <message>
        <source>pseudo-terminal</source>
        <translation>Pseudo-Terminal</translation>
    </message>
    <message>
        <source>driver {}</source>
        <translation>Treiber {}</translation>
    </message>
    <message>
        <source>no port</source>
        <translation>kein Anschluss</translation>
    </message>
    <message>
        <source>{} does not exist. Serial ports here: {}. USB serial adapters plugged in: {}.</source>
        <translation>{} existiert nicht. Serielle Anschlüsse hier: {}. Eingesteckte USB-Seriell-Adapter: {}.</translation>
    </message>
    <message>
        <source>the system lists no serial port. USB serial adapters plugged in: {}.</source>
        <translation>das System listet keinen seriellen Anschluss. Eingesteckte USB-Seriell-Adapter: {}.</translation>
    </message>
    <message>
        <source>plug the adapter in, or choose a port that exists; an adapter plugged in again may come back under another name</source>
        <translation>stecken Sie den Adapter ein oder wählen Sie einen vorhandenen Anschluss; ein neu eingesteckter Adapter kann unter anderem Namen zurückkehren</translation>
    </message>
    <message>
        <source>plug the adapter in</source>
        <translation>stecken Sie den Adapter ein</translation>
    </message>
    <message>
        <source>{} is a {}, not a serial device.</source>
        <translation>{} ist kein serielles Gerät ({}).</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>socket</source>
        <translation>Socket</translation>
    </message>
    <message>
        <source>block device</source>
        <translation>Blockgerät</translation>
    </message>
    <message>
        <source>choose a serial port</source>
        <translation>wählen Sie einen seriellen Anschluss</translation>
    </message>
    <message>
        <source>{} is a {}, not a terminal device: no serial port can be set up on it.</source>
        <translation>{} ist kein Terminalgerät ({}): darauf lässt sich kein serieller Anschluss einrichten.</translation>
    </message>
    <message>
        <source>regular file</source>
        <translation>reguläre Datei</translation>
    </message>
    <message>
        <source>character device</source>
        <translation>Zeichengerät</translation>
    </message>
    <message>
        <source>{} may read and write {} ({} {}:{}).</source>
        <translation>{} darf {} ({} {}:{}) lesen und schreiben.</translation>
    </message>
    <message>
        <source>{} may not read and write {} ({} {}:{}) and is not in the group {}.</source>
        <translation>{} darf {} ({} {}:{}) nicht lesen und schreiben und ist nicht in der Gruppe {}.</translation>
    </message>
    <message>
        <source>add {} to the group {}, then log out and in again</source>
        <translation>fügen Sie {} der Gruppe {} hinzu, dann ab- und wieder anmelden</translation>
    </message>
    <message>
        <source>{} is in the group {} in /etc/group, but this session does not have it yet, so {} ({} {}:{}) stays closed.</source>
        <translation>{} ist in /etc/group in der Gruppe {}, aber diese Sitzung hat sie noch nicht, daher bleibt {} ({} {}:{}) verschlossen.</translation>
    </message>
    <message>
        <source>log out and in again, or start a shell that has the group</source>
        <translation>ab- und wieder anmelden oder eine Shell starten, die die Gruppe hat</translation>
    </message>
    <message>
        <source>{} may not read and write {} ({} {}:{}).</source>
        <translation>{} darf {} ({} {}:{}) nicht lesen und schreiben.</translation>
    </message>
    <message>
        <source>give the device to the group dialout with a udev rule and add {} to that group, then log out and in again</source>
        <translation>geben Sie das Gerät per udev-Regel der Gruppe dialout und fügen Sie {} dieser Gruppe hinzu, dann ab- und wieder anmelden</translation>
    </message>
    <message>
        <source>start the program that serves the pseudo-terminal as {}</source>
        <translation>starten Sie das Programm, das das Pseudo-Terminal bedient, als {}</translation>
    </message>
    <message>
        <source>no other process has {} open</source>
        <translation>kein anderer Prozess hat {} geöffnet</translation>
    </message>
    <message>
        <source>no other process that {} can see has {} open</source>
        <translation>kein anderer für {} sichtbarer Prozess hat {} geöffnet</translation>
    </message>
    <message>
        <source>; process {} ({}) serves the pseudo-terminal</source>
        <translation>; Prozess {} ({}) bedient das Pseudo-Terminal</translation>
    </message>
    <message>
        <source>{} is in use by {}.</source>
        <translation>{} wird benutzt von {}.</translation>
    </message>
    <message>
        <source>process {}</source>
        <translation>Prozess {}</translation>
    </message>
    <message>
        <source>process {} ({})</source>
        <translation>Prozess {} ({})</translation>
    </message>
    <message>
        <source>lock file {}</source>
        <translation>Sperrdatei {}</translation>
    </message>
    <message>
        <source>close that program, or end it</source>
        <translation>schließen Sie dieses Programm oder beenden Sie es</translation>
    </message>
    <message>
        <source>the lock file {} names process {}, which no longer runs.</source>
        <translation>die Sperrdatei {} nennt Prozess {}, der nicht mehr läuft.</translation>
    </message>
    <message>
        <source>remove the lock file</source>
        <translation>löschen Sie die Sperrdatei</translation>
    </message>
    <message>
        <source>brltty is not installed.</source>
        <translation>brltty ist nicht installiert.</translation>
    </message>
    <message>
        <source>brltty does not claim {}.</source>
        <translation>brltty beansprucht {} nicht.</translation>
    </message>
    <message>
        <source>brltty is installed and its udev rules claim {} ({}): it takes the adapter away seconds after it is plugged in.</source>
        <translation>brltty ist installiert und seine udev-Regeln beanspruchen {} ({}): es nimmt den Adapter Sekunden nach dem Einstecken weg.</translation>
    </message>
    <message>
        <source>remove brltty unless a braille display is used, then plug the adapter in again</source>
        <translation>entfernen Sie brltty, außer eine Braillezeile wird benutzt, dann stecken Sie den Adapter neu ein</translation>
    </message>
    <message>
        <source>brltty is running (process {}) and may claim serial adapters.</source>
        <translation>brltty läuft (Prozess {}) und kann serielle Adapter beanspruchen.</translation>
    </message>
    <message>
        <source>remove brltty unless a braille display is used</source>
        <translation>entfernen Sie brltty, außer eine Braillezeile wird benutzt</translation>
    </message>
    <message>
        <source>ModemManager is not running.</source>
        <translation>ModemManager läuft nicht.</translation>
    </message>
    <message>
        <source>ModemManager ignores {} ({}).</source>
        <translation>ModemManager ignoriert {} ({}).</translation>
    </message>
    <message>
        <source>ModemManager is running (process {}) and may probe {} when it appears, holding it for seconds.</source>
        <translation>ModemManager läuft (Prozess {}) und kann {} beim Erscheinen abfragen und dabei sekundenlang belegen.</translation>
    </message>
    <message>
        <source>tell it to ignore the adapter, then plug the adapter in again</source>
        <translation>weisen Sie es an, den Adapter zu ignorieren, dann stecken Sie den Adapter neu ein</translation>
    </message>
    <message>
        <source>latency timer {} ms.</source>
        <translation>Latenz-Timer {} ms.</translation>
    </message>
    <message>
        <source>latency timer {} ms; the program sets low-latency mode (1 ms) when it opens the port.</source>
        <translation>Latenz-Timer {} ms; das Programm setzt beim Öffnen des Anschlusses den Low-Latency-Modus (1 ms).</translation>
    </message>
    <message>
        <source>latency timer {} ms, about {} s over the 4,096 page answers of a programming, and low-latency mode cannot be set without read and write access.</source>
        <translation>Latenz-Timer {} ms, etwa {} s über die 4.096 Seitenantworten eines Flashens, und der Low-Latency-Modus lässt sich ohne Lese- und Schreibzugriff nicht setzen.</translation>
    </message>
    <message>
        <source>mend the access, or set 1 ms until the adapter is unplugged</source>
        <translation>beheben Sie den Zugriff oder setzen Sie 1 ms bis zum Abziehen des Adapters</translation>
    </message>
    <message>
        <source>Tracks 			 Duration</source>
        <translation>Spuren 			 Dauer</translation>
    </message>
    <message>
        <source>Cranking 	# 1  	= 	%1	sec</source>
        <translation>Anlass 	# 1  	= 	%1	s</translation>
    </message>
    <message>
        <source>Track 	# %1 	= 	%2	sec</source>
        <translation>Spur 	# %1 	= 	%2	s</translation>
    </message>
    <message>
        <source>Engine Stop  	= 	%1	sec</source>
        <translation>Motorstopp  	= 	%1	s</translation>
    </message>
    <message>
        <source>Gun shoot 	=	%1	sec</source>
        <translation>Schuss 	=	%1	s</translation>
    </message>
    <message>
        <source>Breech back 	= 	%1	sec</source>
        <translation>Verschlussrücklauf 	= 	%1	s</translation>
    </message>
    <message>
        <source>Track 2</source>
        <translation>Spur 2</translation>
    </message>
    <message>
        <source>Track 3</source>
        <translation>Spur 3</translation>
    </message>
    <message>
        <source>Track 4</source>
        <translation>Spur 4</translation>
    </message>
    <message>
        <source>Track 5</source>
        <translation>Spur 5</translation>
    </message>
    <message>
        <source>Track 6</source>
        <translation>Spur 6</translation>
    </message>
    <message>
        <source>Track 7</source>
        <translation>Spur 7</translation>
    </message>
    <message>
        <source>Track 8</source>
        <translation>Spur 8</translation>
    </message>
    <message>
        <source>Track 9</source>
        <translation>Spur 9</translation>
    </message>
    <message>
        <source>Track 10</source>
        <translation>Spur 10</translation>
    </message>
    <message>
        <source>Track 11</source>
        <translation>Spur 11</translation>
    </message>
    <message>
        <source>Track 12</source>
        <translation>Spur 12</translation>
    </message>
    <message>
        <source>Track 13</source>
        <translation>Spur 13</translation>
    </message>
    <message>
        <source>Track 14</source>
        <translation>Spur 14</translation>
    </message>
    <message>
        <source>Track 15</source>
        <translation>Spur 15</translation>
    </message>
    <message>
        <source>Track 16</source>
        <translation>Spur 16</translation>
    </message>
    <message>
        <source>Track 17</source>
        <translation>Spur 17</translation>
    </message>
    <message>
        <source>Gun shoot</source>
        <translation>Schuss</translation>
    </message>
    <message>
        <source>Breech back</source>
        <translation>Verschlussrücklauf</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>audible</source>
        <translation>hörbar</translation>
    </message>
    <message>
        <source>bad</source>
        <translation>schlecht</translation>
    </message>
    <message>
        <source>the gun track</source>
        <translation>die Kanonenspur</translation>
    </message>
    <message>
        <source>the gun shoot</source>
        <translation>der Schuss</translation>
    </message>
    <message>
        <source>%1: %2. The module plays 15625 Hz 8-bit mono. Convert it?</source>
        <translation>%1: %2. Das Modul spielt 15625 Hz 8 Bit mono. Umwandeln?</translation>
    </message>
    <message>
        <source>%1 is no WAV file: its bytes taken as they are would play as noise. Convert it, or cancel?</source>
        <translation>%1 ist keine WAV-Datei: ihre Bytes, so wie sie sind, klängen wie Rauschen. Umwandeln oder abbrechen?</translation>
    </message>
    <message>
        <source>Converted to 15625 Hz 8-bit mono from</source>
        <translation>Umgewandelt in 15625 Hz 8 Bit mono aus</translation>
    </message>
    <message>
        <source>Peak level %1, %2</source>
        <translation>Spitzenpegel %1, %2</translation>
    </message>
    <message>
        <source>Converted %1: %2 to 15625 Hz 8-bit mono, peak %3, %4</source>
        <translation>%1 umgewandelt: %2 in 15625 Hz 8 Bit mono, Spitze %3, %4</translation>
    </message>
    <message>
        <source>%1 samples clipped</source>
        <translation>%1 Samples übersteuert</translation>
    </message>
    <message>
        <source>%1 sample clipped</source>
        <translation>%1 Sample übersteuert</translation>
    </message>
    <message>
        <source>: lower the sound's level to avoid distortion</source>
        <translation>: senken Sie den Pegel des Sounds, um Verzerrung zu vermeiden</translation>
    </message>
    <message>
        <source>Lower the sound's level to avoid distortion</source>
        <translation>Senken Sie den Pegel des Sounds, um Verzerrung zu vermeiden</translation>
    </message>
    <message>
        <source>Cannot decode %1: %2</source>
        <translation>%1 kann nicht dekodiert werden: %2</translation>
    </message>
    <message>
        <source>The sound lasts %1 s (%2 samples); the module holds at most %3 s (%4 samples)</source>
        <translation>Der Sound dauert %1 s (%2 Samples); das Modul fasst höchstens %3 s (%4 Samples)</translation>
    </message>
    <message>
        <source>The sound lasts %1 s; the module holds at most %2 s</source>
        <translation>Der Sound dauert %1 s; das Modul fasst höchstens %2 s</translation>
    </message>
    <message>
        <source>The sound lasts longer than %1 s, the most the module holds</source>
        <translation>Der Sound dauert länger als %1 s, das Höchste, was das Modul fasst</translation>
    </message>
    <message>
        <source>%1 is no sound file OKTU recognises: its bytes were taken as they are</source>
        <translation>%1 ist keine Sounddatei, die OKTU erkennt: ihre Bytes wurden so genommen, wie sie sind</translation>
    </message>
    <message>
        <source>%1 channel</source>
        <translation>%1 Kanal</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 Kanäle</translation>
    </message>
    <message>
        <source>its header is damaged or incomplete</source>
        <translation>sein Kopf ist beschädigt oder unvollständig</translation>
    </message>
    <message>
        <source>its header is damaged or incomplete (libsndfile: %1)</source>
        <translation>sein Kopf ist beschädigt oder unvollständig (libsndfile: %1)</translation>
    </message>
    <message>
        <source>it is cut, or its header claims more sound than it holds (libsndfile: %1)</source>
        <translation>er ist abgeschnitten, oder sein Kopf verspricht mehr Ton, als er enthält (libsndfile: %1)</translation>
    </message>
    <message>
        <source>it is cut (libsndfile: %1)</source>
        <translation>er ist abgeschnitten (libsndfile: %1)</translation>
    </message>
    <message>
        <source>only %1 of its %2 frames could be decoded: it is cut or corrupt</source>
        <translation>nur %1 seiner %2 Frames ließen sich dekodieren: er ist abgeschnitten oder beschädigt</translation>
    </message>
    <message>
        <source>only %1 of about %2 frames could be decoded: it is cut or corrupt</source>
        <translation>nur %1 von etwa %2 Frames ließen sich dekodieren: er ist abgeschnitten oder beschädigt</translation>
    </message>
    <message>
        <source>it is cut: the file ends inside an Ogg page</source>
        <translation>er ist abgeschnitten: die Datei endet mitten in einer Ogg-Seite</translation>
    </message>
    <message>
        <source>it has no channel</source>
        <translation>er hat keinen Kanal</translation>
    </message>
    <message>
        <source>its sample rate of %1 Hz is outside %2 to %3 Hz</source>
        <translation>seine Abtastrate von %1 Hz liegt außerhalb von %2 bis %3 Hz</translation>
    </message>
    <message>
        <source>it holds no sound (0 frames)</source>
        <translation>er enthält keinen Ton (0 Frames)</translation>
    </message>
    <message>
        <source>#%1  end %2 s  %3 %4  proposed %5 s  %6 %7</source>
        <translation>#%1  Ende %2 s  %3 %4  Vorschlag %5 s  %6 %7</translation>
    </message>
    <message>
        <source>#%1  end %2  not measured</source>
        <translation>#%1  Ende %2  nicht gemessen</translation>
    </message>
    <message>
        <source>#1  end %1 s  proposed %2 s</source>
        <translation>#1  Ende %1 s  Vorschlag %2 s</translation>
    </message>
    <message>
        <source>Image: %1</source>
        <translation>Abbild: %1</translation>
    </message>
    <message>
        <source>Track ends (s):</source>
        <translation>Spurenden (s):</translation>
    </message>
    <message>
        <source>Parameters (s):</source>
        <translation>Parameter (s):</translation>
    </message>
    <message>
        <source>Durations:</source>
        <translation>Dauern:</translation>
    </message>
    <message>
        <source>Signature: valid</source>
        <translation>Signatur: gültig</translation>
    </message>
    <message>
        <source>Signature: missing</source>
        <translation>Signatur: fehlt</translation>
    </message>
    <message>
        <source>Checksum: stored %1, computed %2 (equal)</source>
        <translation>Prüfsumme: gespeichert %1, berechnet %2 (gleich)</translation>
    </message>
    <message>
        <source>Checksum: stored %1, computed %2 (different)</source>
        <translation>Prüfsumme: gespeichert %1, berechnet %2 (verschieden)</translation>
    </message>
</context>
</TS>
