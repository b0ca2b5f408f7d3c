<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>oktu</name>
    <message>
        <source>Assemble…</source>
        <translation>Assembler…</translation>
    </message>
    <message>
        <source>Assemble a sound from one file per track</source>
        <translation>Assembler un son à partir d’un fichier par piste</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Peak (dBFS):</source>
        <translation>Crête (dBFS) :</translation>
    </message>
    <message>
        <source>Trim each running track to its smoothest loop within (ms):</source>
        <translation>Recadrer chaque piste de marche sur sa boucle la plus douce, à (ms) près :</translation>
    </message>
    <message>
        <source>Load set…</source>
        <translation>Charger un jeu…</translation>
    </message>
    <message>
        <source>Save set…</source>
        <translation>Enregistrer le jeu…</translation>
    </message>
    <message>
        <source>Assemble</source>
        <translation>Assembler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Drop sound files onto the rows, or choose each; the gun track is one file (the gun track) or two (the gun shoot and the breech back).</source>
        <translation>Déposez des fichiers son sur les lignes, ou choisissez-les un par un ; la piste du canon est un fichier (la piste du canon) ou deux (le tir et le recul de culasse).</translation>
    </message>
    <message>
        <source>Set file read: %1</source>
        <translation>Fichier de jeu lu : %1</translation>
    </message>
    <message>
        <source>Set file written: %1</source>
        <translation>Fichier de jeu écrit : %1</translation>
    </message>
    <message>
        <source>The set file could not be written: %1</source>
        <translation>Le fichier de jeu n’a pas pu être écrit : %1</translation>
    </message>
    <message>
        <source>The set names no file yet: there is nothing to save</source>
        <translation>Le jeu ne nomme encore aucun fichier : rien à enregistrer</translation>
    </message>
    <message>
        <source>%1 cannot be played: %2</source>
        <translation>%1 ne peut pas être écouté : %2</translation>
    </message>
    <message>
        <source>Assembling…</source>
        <translation>Assemblage…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir %1</translation>
    </message>
    <message>
        <source>edit of %1</source>
        <translation>saisie de %1</translation>
    </message>
    <message>
        <source>marker move of %1</source>
        <translation>déplacement du repère de %1</translation>
    </message>
    <message>
        <source>change of %1</source>
        <translation>changement de %1</translation>
    </message>
    <message>
        <source>label import</source>
        <translation>import des étiquettes</translation>
    </message>
    <message>
        <source>assembled track ends</source>
        <translation>fins de piste assemblées</translation>
    </message>
    <message>
        <source>Clear tracks</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Smooth loops</source>
        <translation>Lisser les boucles</translation>
    </message>
    <message>
        <source>No web browser could be started for the user guide. Open this file in one:
</source>
        <translation>Aucun navigateur web n’a pu être lancé pour le guide. Ouvrez ce fichier dans un navigateur :
</translation>
    </message>
    <message>
        <source> Wave File Opened :</source>
        <translation> Fichier son ouvert :</translation>
    </message>
    <message>
        <source>Now FILL ALL FIELDS with APPROPRIATE values</source>
        <translation>REMPLISSEZ maintenant TOUS LES CHAMPS avec des valeurs ADAPTÉES</translation>
    </message>
    <message>
        <source>When done Press  'Build and Save File'  button</source>
        <translation>Ensuite, appuyez sur le bouton  « Créer et enregistrer »</translation>
    </message>
    <message>
        <source>Before Saving Please Open an Original Sound</source>
        <translation>Avant d’enregistrer, ouvrez un son d’origine</translation>
    </message>
    <message>
        <source>Track ends read from the label file </source>
        <translation>Fins de piste lues dans le fichier d’étiquettes </translation>
    </message>
    <message>
        <source>Label file written: </source>
        <translation>Fichier d’étiquettes écrit : </translation>
    </message>
    <message>
        <source>The label file could not be written: </source>
        <translation>Le fichier d’étiquettes n’a pas pu être écrit : </translation>
    </message>
    <message>
        <source>Smooth this loop</source>
        <translation>Lisser cette boucle</translation>
    </message>
    <message>
        <source>Track %1: from %2 s to %3 s, now from %4 s to %5 s, seam %6 (%7) to %8 (%9)</source>
        <translation>Piste %1 : de %2 s à %3 s, désormais de %4 s à %5 s, raccord %6 (%7) devenu %8 (%9)</translation>
    </message>
    <message>
        <source>Smooth loops: no end moved, the seams are at their best within %1 ms</source>
        <translation>Lisser les boucles : aucune fin déplacée, les raccords sont au mieux à %1 ms près</translation>
    </message>
    <message>
        <source>Smooth loops: no running track could be measured</source>
        <translation>Lisser les boucles : aucune piste de marche n’a pu être mesurée</translation>
    </message>
    <message>
        <source>Smooth loops: there is no sound to measure the seams of</source>
        <translation>Lisser les boucles : il n’y a pas de son dont mesurer les raccords</translation>
    </message>
    <message>
        <source>track %1: %2 (Edit%3)</source>
        <translation>piste %1 : %2 (Edit%3)</translation>
    </message>
    <message>
        <source>Do you really want to clear all data tracks</source>
        <translation>Voulez-vous vraiment vider toutes les pistes</translation>
    </message>
    <message>
        <source>File modified : do you want to save it before programing ?</source>
        <translation>Fichier modifié : voulez-vous l’enregistrer avant d’écrire le flash ?</translation>
    </message>
    <message>
        <source>Do you really want to abort the task ?</source>
        <translation>Voulez-vous vraiment interrompre la tâche ?</translation>
    </message>
    <message>
        <source> !! Nothing to program !! please do something</source>
        <translation> !! Rien à écrire !! préparez d’abord une image</translation>
    </message>
    <message>
        <source>File modified : Before programing you have to save it</source>
        <translation>Fichier modifié : enregistrez-le avant d’écrire le flash</translation>
    </message>
    <message>
        <source>Open file to be compared to flash memory</source>
        <translation>Ouvrir le fichier à comparer à la mémoire flash</translation>
    </message>
    <message>
        <source>No sound output available</source>
        <translation>Aucune sortie audio disponible</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Open a sound file</source>
        <translation>Ouvrir un fichier son</translation>
    </message>
    <message>
        <source>Build and save the image file</source>
        <translation>Créer et enregistrer le fichier image</translation>
    </message>
    <message>
        <source>Open an image file</source>
        <translation>Ouvrir un fichier image</translation>
    </message>
    <message>
        <source>Abort the task</source>
        <translation>Interrompre la tâche</translation>
    </message>
    <message>
        <source>Tests on or off</source>
        <translation>Tests activés ou désactivés</translation>
    </message>
    <message>
        <source>Read the track ends from a label file</source>
        <translation>Lire les fins de piste dans un fichier d’étiquettes</translation>
    </message>
    <message>
        <source>Write the track ends as a label file</source>
        <translation>Écrire les fins de piste dans un fichier d’étiquettes</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>Guide d’utilisation</translation>
    </message>
    <message>
        <source>Move the running tracks' ends to where they loop most smoothly</source>
        <translation>Déplacer les fins des pistes de marche là où elles bouclent le plus doucement</translation>
    </message>
    <message>
        <source>The demo sound could not be written in </source>
        <translation>Le son de démonstration n’a pas pu être écrit dans </translation>
    </message>
    <message>
        <source>All tests enabled</source>
        <translation>Tous les tests activés</translation>
    </message>
    <message>
        <source>WARNING Alls tests disabled</source>
        <translation>ATTENTION Tous les tests désactivés</translation>
    </message>
    <message>
        <source>WARNING All tests disabled</source>
        <translation>ATTENTION Tous les tests désactivés</translation>
    </message>
    <message>
        <source>Import labels…</source>
        <translation>Lire étiquettes…</translation>
    </message>
    <message>
        <source>Export labels…</source>
        <translation>Écrire étiquettes…</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Tout</translation>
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
        <translation>Montrer tout le son (0)</translation>
    </message>
    <message>
        <source>Zoom in (+, Ctrl+wheel)</source>
        <translation>Zoom avant (+, Ctrl+molette)</translation>
    </message>
    <message>
        <source>Zoom out (-, Ctrl+wheel)</source>
        <translation>Zoom arrière (-, Ctrl+molette)</translation>
    </message>
    <message>
        <source>%1 to %2 s</source>
        <translation>%1 à %2 s</translation>
    </message>
    <message>
        <source>Playing %1</source>
        <translation>Lecture de %1</translation>
    </message>
    <message>
        <source>Playing %1 in a loop: Space or Esc stops</source>
        <translation>Lecture de %1 en boucle : Espace ou Échap arrête</translation>
    </message>
    <message>
        <source>Click a track to hear it; drag a marker (Shift: to a rising zero crossing)</source>
        <translation>Cliquez sur une piste pour l’écouter ; faites glisser un repère (Maj : vers un passage par zéro montant)</translation>
    </message>
    <message>
        <source>How far each track end may move to loop more smoothly</source>
        <translation>Jusqu’où chaque fin de piste peut bouger pour boucler plus doucement</translation>
    </message>
    <message>
        <source>The sound appears here once it is imported or an image is opened.</source>
        <translation>Le son apparaît ici dès qu’il est importé ou qu’une image est ouverte.</translation>
    </message>
    <message>
        <source>Loop seam of track %1: %2 (measure %3)</source>
        <translation>Raccord de boucle de la piste %1 : %2 (mesure %3)</translation>
    </message>
    <message>
        <source>Open Original  Sound File</source>
        <translation>Ouvrir le son  d’origine</translation>
    </message>
    <message>
        <source>Build and Save  File</source>
        <translation>Créer et  enregistrer</translation>
    </message>
    <message>
        <source>Open  File</source>
        <translation>Ouvrir  un fichier</translation>
    </message>
    <message>
        <source>Track End  ....  sec . ms</source>
        <translation>Fin de piste  ..  s . ms</translation>
    </message>
    <message>
        <source>Cranking</source>
        <translation>Départ</translation>
    </message>
    <message>
        <source>Gun Track  ................ sec . ms </source>
        <translation>Piste du canon  .......  s . ms </translation>
    </message>
    <message>
        <source>Beginning  </source>
        <translation>Début  </translation>
    </message>
    <message>
        <source>Breech Back </source>
        <translation>Culasse </translation>
    </message>
    <message>
        <source>End of Shoot  </source>
        <translation>Fin du tir  </translation>
    </message>
    <message>
        <source>Clear all data tracks</source>
        <translation>Vider toutes les pistes</translation>
    </message>
    <message>
        <source>Tests  On /Off</source>
        <translation>Tests  oui/non</translation>
    </message>
    <message>
        <source>Parameters  .....................   sec</source>
        <translation>Paramètres  ..................   s</translation>
    </message>
    <message>
        <source>Waiting for ESC Init</source>
        <translation>Attente init. ESC</translation>
    </message>
    <message>
        <source>2 to 20 sec</source>
        <translation>2 à 20 s</translation>
    </message>
    <message>
        <source>Engine Stop Delay</source>
        <translation>Délai arrêt moteur</translation>
    </message>
    <message>
        <source>0.05 to 2 sec</source>
        <translation>0.05 à 2 s</translation>
    </message>
    <message>
        <source>Cranking Filter</source>
        <translation>Filtre de départ</translation>
    </message>
    <message>
        <source>0.01 to 0.1 sec</source>
        <translation>0.01 à 0.1 s</translation>
    </message>
    <message>
        <source>FLASH </source>
        <translation>FLASH </translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Écrire</translation>
    </message>
    <message>
        <source>Program flash</source>
        <translation>Écrire le flash</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Read flash</source>
        <translation>Lire le flash</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Verify program</source>
        <translation>Vérifier l’écriture</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>STATUS INFORMATIONS</source>
        <translation>INFORMATIONS D’ÉTAT</translation>
    </message>
    <message>
        <source>OKTU user guide</source>
        <translation>Guide d’OKTU</translation>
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
        <translation>Utilisation :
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
Options globales : --quiet (sans progression), --help, --version.
« oktu-cli COMMANDE --help » décrit une commande.
</translation>
    </message>
    <message>
        <source>Prepares the 1 MiB sound image of an engine-sound module and programs, reads or verifies the module's flash over a serial port; converts sound files to the module's sound.
Exit codes: 0 success; 1 the job failed (a refused file, a sound that cannot be decoded or is too long, a failed check, a module fault, a serial error); 2 wrong usage.
</source>
        <translation>Prépare l’image sonore de 1 Mio d’un module de son moteur, et écrit, lit ou vérifie le flash du module par un port série ; convertit des fichiers son au format du module.
Codes de sortie : 0 réussite ; 1 la tâche a échoué (un fichier refusé, un son illisible ou trop long, une vérification échouée, un défaut du module, une erreur série) ; 2 mauvaise utilisation.
</translation>
    </message>
    <message>
        <source>missing command</source>
        <translation>commande manquante</translation>
    </message>
    <message>
        <source>unknown command: </source>
        <translation>commande inconnue : </translation>
    </message>
    <message>
        <source>missing command: the command comes first, then its options</source>
        <translation>commande manquante : la commande vient d’abord, puis ses options</translation>
    </message>
    <message>
        <source>unexpected argument: </source>
        <translation>argument inattendu : </translation>
    </message>
    <message>
        <source>option given more than once: --</source>
        <translation>option donnée plus d’une fois : --</translation>
    </message>
    <message>
        <source>missing file argument</source>
        <translation>argument de fichier manquant</translation>
    </message>
    <message>
        <source>--sound and --image exclude each other</source>
        <translation>--sound et --image s’excluent</translation>
    </message>
    <message>
        <source>one of --sound FILE or --image FILE is required</source>
        <translation>--sound FICHIER ou --image FICHIER est requis</translation>
    </message>
    <message>
        <source>--raw applies to --sound FILE only</source>
        <translation>--raw ne s’applique qu’à --sound FICHIER</translation>
    </message>
    <message>
        <source>missing OUT.wav argument</source>
        <translation>argument OUT.wav manquant</translation>
    </message>
    <message>
        <source>--tracks T1,...,T21 or --labels FILE is required</source>
        <translation>--tracks T1,...,T21 ou --labels FICHIER est requis</translation>
    </message>
    <message>
        <source>--tracks and --labels exclude each other</source>
        <translation>--tracks et --labels s’excluent</translation>
    </message>
    <message>
        <source>--json and --labels exclude each other</source>
        <translation>--json et --labels s’excluent</translation>
    </message>
    <message>
        <source>-o OUT.bin is required</source>
        <translation>-o OUT.bin est requis</translation>
    </message>
    <message>
        <source>--tracks needs 21 comma-separated values, got </source>
        <translation>--tracks demande 21 valeurs séparées par des virgules, reçu </translation>
    </message>
    <message>
        <source>--params needs 3 comma-separated values, got </source>
        <translation>--params demande 3 valeurs séparées par des virgules, reçu </translation>
    </message>
    <message>
        <source>--port PORT is required</source>
        <translation>--port PORT est requis</translation>
    </message>
    <message>
        <source>--set gives the sound and the tracks; it excludes --</source>
        <translation>--set donne le son et les pistes ; il exclut --</translation>
    </message>
    <message>
        <source>--peak and --no-trim apply to --set SET.txt only</source>
        <translation>--peak et --no-trim ne s’appliquent qu’à --set SET.txt</translation>
    </message>
    <message>
        <source>--peak must be a level from -40 to 12 dBFS, not </source>
        <translation>--peak doit être un niveau de -40 à 12 dBFS, pas </translation>
    </message>
    <message>
        <source>-o OUT.wav is required</source>
        <translation>-o OUT.wav est requis</translation>
    </message>
    <message>
        <source>--loop-range must be a number of milliseconds from 0 to 50, not </source>
        <translation>--loop-range doit être un nombre de millisecondes de 0 à 50, pas </translation>
    </message>
    <message>
        <source>--loop-range applies to --smooth-loops only</source>
        <translation>--loop-range ne s’applique qu’à --smooth-loops</translation>
    </message>
    <message>
        <source>--baud must be one of 38400, 56000, 57600, 115200, not </source>
        <translation>--baud doit valoir 38400, 56000, 57600 ou 115200, pas </translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source> are the same file; an output may replace no input and no other output</source>
        <translation> sont le même fichier ; une sortie ne peut remplacer ni une entrée ni une autre sortie</translation>
    </message>
    <message>
        <source>internal error: </source>
        <translation>erreur interne : </translation>
    </message>
    <message>
        <source> exists: add --force to replace it</source>
        <translation> existe : ajoutez --force pour le remplacer</translation>
    </message>
    <message>
        <source>Saved </source>
        <translation>Enregistré : </translation>
    </message>
    <message>
        <source>The sound is too long for a WAV file</source>
        <translation>Le son est trop long pour un fichier WAV</translation>
    </message>
    <message>
        <source>Track ends: </source>
        <translation>Fins de piste : </translation>
    </message>
    <message>
        <source>Saved the track ends to </source>
        <translation>Fins de piste enregistrées dans </translation>
    </message>
    <message>
        <source>No loop seam could be measured</source>
        <translation>Aucun raccord de boucle n’a pu être mesuré</translation>
    </message>
    <message>
        <source> and the 20 sound files it names</source>
        <translation> et les 20 fichiers son qu’il nomme</translation>
    </message>
    <message>
        <source>Plays the image as the module does, from its own bytes: the engine started at 0, the throttle along a course (SECONDS:PERCENT points, linear between them), a stop and shots; saves what sounds as a WAV file of the module's form (15625 Hz, 8-bit unsigned, mono) and tells every switch between tracks with the size of its jump.</source>
        <translation>Joue l’image comme le module, à partir de ses propres octets : le moteur démarré à 0, les gaz selon un parcours (points SECONDES:POURCENT, linéaire entre eux), un arrêt et des tirs ; enregistre ce qui sonne comme un fichier WAV au format du module (15625 Hz, 8 bits non signés, mono) et indique chaque passage d’une piste à l’autre avec la taille de son saut.</translation>
    </message>
    <message>
        <source>--throttle T:P,... is required</source>
        <translation>--throttle T:P,... est requis</translation>
    </message>
    <message>
        <source>--throttle: </source>
        <translation>--throttle : </translation>
    </message>
    <message>
        <source>--stop-at must be a time from 0 to 600 s, not </source>
        <translation>--stop-at doit être un temps de 0 à 600 s, pas </translation>
    </message>
    <message>
        <source>--gun-at must be times from 0 to 600 s, comma-separated, not </source>
        <translation>--gun-at doit être des temps de 0 à 600 s, séparés par des virgules, pas </translation>
    </message>
    <message>
        <source>--switch must be loop-end, at-once or crossfade:MS with MS from 1 to 1000, not </source>
        <translation>--switch doit être loop-end, at-once ou crossfade:MS avec MS de 1 à 1000, pas </translation>
    </message>
    <message>
        <source>--length must be a time above 0 and at most 600 s, not </source>
        <translation>--length doit être un temps au-dessus de 0 et d’au plus 600 s, pas </translation>
    </message>
    <message>
        <source>-o RUN.wav is required</source>
        <translation>-o RUN.wav est requis</translation>
    </message>
    <message>
        <source>the run would last 0 s: give --length S, or a time after 0 in --throttle, --stop-at or --gun-at</source>
        <translation>la course durerait 0 s : donnez --length S, ou un temps après 0 dans --throttle, --stop-at ou --gun-at</translation>
    </message>
    <message>
        <source>%1 s  #%2 to #%3  runs on</source>
        <translation>%1 s  #%2 vers #%3  enchaîne</translation>
    </message>
    <message>
        <source>%1 s  #%2 to #%3  jump  %4 %5</source>
        <translation>%1 s  #%2 vers #%3  saut  %4 %5</translation>
    </message>
    <message>
        <source>%1 s  #%2 to #%3  crossfade</source>
        <translation>%1 s  #%2 vers #%3  fondu</translation>
    </message>
    <message>
        <source>Played %1 s (%2 samples); switches between tracks: %3</source>
        <translation>Joué %1 s (%2 échantillons) ; passages entre pistes : %3</translation>
    </message>
    <message>
        <source>the course has no point</source>
        <translation>le parcours n’a aucun point</translation>
    </message>
    <message>
        <source>'%1' is not a point SECONDS:PERCENT, such as 2.5:40</source>
        <translation>« %1 » n’est pas un point SECONDES:POURCENT, comme 2.5:40</translation>
    </message>
    <message>
        <source>'%1': the throttle must be from 0 to 100 %</source>
        <translation>« %1 » : les gaz doivent aller de 0 à 100 %</translation>
    </message>
    <message>
        <source>'%1': the time must be from 0 to %2 s</source>
        <translation>« %1 » : le temps doit aller de 0 à %2 s</translation>
    </message>
    <message>
        <source>'%1': the time goes back from %2 s</source>
        <translation>« %1 » : le temps recule depuis %2 s</translation>
    </message>
    <message>
        <source>the course has more than %1 points</source>
        <translation>le parcours a plus de %1 points</translation>
    </message>
    <message>
        <source>the track table cannot be played: %1</source>
        <translation>la table des pistes ne peut pas être jouée : %1</translation>
    </message>
    <message>
        <source>%1 (%2 s) is not after %3 (%4 s)</source>
        <translation>%1 (%2 s) n’est pas après %3 (%4 s)</translation>
    </message>
    <message>
        <source>%1 (%2 s) comes before %3 (%4 s)</source>
        <translation>%1 (%2 s) vient avant %3 (%4 s)</translation>
    </message>
    <message>
        <source>%1 (%2 s) lies outside the image's sound, from 0 s to %3 s</source>
        <translation>%1 (%2 s) est hors du son de l’image, de 0 s à %3 s</translation>
    </message>
    <message>
        <source>the sound's start</source>
        <translation>le début du son</translation>
    </message>
    <message>
        <source>the end of track #%1</source>
        <translation>la fin de la piste #%1</translation>
    </message>
    <message>
        <source>the gun track's beginning</source>
        <translation>le début de la piste du canon</translation>
    </message>
    <message>
        <source>the breech back</source>
        <translation>le recul de culasse</translation>
    </message>
    <message>
        <source>the end of shoot</source>
        <translation>la fin du tir</translation>
    </message>
    <message>
        <source>The file could not be opened check if not already opened by an other program</source>
        <translation>Le fichier n’a pas pu être ouvert ; vérifiez qu’un autre programme ne l’a pas déjà ouvert</translation>
    </message>
    <message>
        <source>ERROR : File is greater than allowed duration</source>
        <translation>ERREUR : le fichier dépasse la durée permise</translation>
    </message>
    <message>
        <source>ERROR : Bad flash size ! : </source>
        <translation>ERREUR : mauvaise taille de flash ! : </translation>
    </message>
    <message>
        <source> : Is corrupted or not an Orvalen file</source>
        <translation> : est corrompu ou n’est pas un fichier Orvalen</translation>
    </message>
    <message>
        <source>The file could not be writed, please check if not already opened</source>
        <translation>Le fichier n’a pas pu être écrit ; vérifiez qu’il n’est pas déjà ouvert</translation>
    </message>
    <message>
        <source>ERROR during wrinting or corrupted File                        File not saved: </source>
        <translation>ERREUR pendant l’écriture ou fichier corrompu                        Fichier non enregistré : </translation>
    </message>
    <message>
        <source>File : </source>
        <translation>Fichier : </translation>
    </message>
    <message>
        <source> is built and saved</source>
        <translation> est créé et enregistré</translation>
    </message>
    <message>
        <source>Not a regular file (a folder, a device or a pipe): </source>
        <translation>Pas un fichier ordinaire (un dossier, un périphérique ou un tube) : </translation>
    </message>
    <message>
        <source>Init File could not be opened</source>
        <translation>Le fichier d’initialisation n’a pas pu être ouvert</translation>
    </message>
    <message>
        <source>No serial port selected</source>
        <translation>Aucun port série choisi</translation>
    </message>
    <message>
        <source>Connected to: </source>
        <translation>Connecté à : </translation>
    </message>
    <message>
        <source> at: </source>
        <translation> à : </translation>
    </message>
    <message>
        <source>Disconnected to:</source>
        <translation>Déconnecté de :</translation>
    </message>
    <message>
        <source>RTS line not available on </source>
        <translation>Ligne RTS indisponible sur </translation>
    </message>
    <message>
        <source>No respond from the modul, operation aborted</source>
        <translation>Pas de réponse du module, opération interrompue</translation>
    </message>
    <message>
        <source>Error : No respond from the modul, operation aborted</source>
        <translation>Erreur : pas de réponse du module, opération interrompue</translation>
    </message>
    <message>
        <source>Error : Incomplete block from the modul, operation aborted</source>
        <translation>Erreur : bloc incomplet du module, opération interrompue</translation>
    </message>
    <message>
        <source>Error : Unexpected data from the modul, operation aborted</source>
        <translation>Erreur : données inattendues du module, opération interrompue</translation>
    </message>
    <message>
        <source>ERROR : Modul not ready</source>
        <translation>ERREUR : module pas prêt</translation>
    </message>
    <message>
        <source>ERROR : Connectiion failed, erasing not possible</source>
        <translation>ERREUR : échec de connexion, effacement impossible</translation>
    </message>
    <message>
        <source>Erasing flash in progress</source>
        <translation>Effacement du flash en cours</translation>
    </message>
    <message>
        <source>Erasing flash</source>
        <translation>Effacement du flash</translation>
    </message>
    <message>
        <source>ERROR : Connection failed, erasing aborted</source>
        <translation>ERREUR : échec de connexion, effacement interrompu</translation>
    </message>
    <message>
        <source>Erasing flash is done</source>
        <translation>Effacement du flash terminé</translation>
    </message>
    <message>
        <source>ERROR : Connection failed, programmation not possible</source>
        <translation>ERREUR : échec de connexion, écriture impossible</translation>
    </message>
    <message>
        <source>Programming Flash</source>
        <translation>Écriture du flash</translation>
    </message>
    <message>
        <source>Programming page # </source>
        <translation>Écriture de la page # </translation>
    </message>
    <message>
        <source>ERROR : Writing failed</source>
        <translation>ERREUR : échec de l’écriture</translation>
    </message>
    <message>
        <source>Checking flash in progress</source>
        <translation>Vérification du flash en cours</translation>
    </message>
    <message>
        <source>ERROR : Connection failed, Checking impossible</source>
        <translation>ERREUR : échec de connexion, vérification impossible</translation>
    </message>
    <message>
        <source>Flash Programming successful</source>
        <translation>Écriture du flash réussie</translation>
    </message>
    <message>
        <source>Flash Programing failed</source>
        <translation>Échec de l’écriture du flash</translation>
    </message>
    <message>
        <source>Reading Flash</source>
        <translation>Lecture du flash</translation>
    </message>
    <message>
        <source>Reading and Checking Flash</source>
        <translation>Lecture et vérification du flash</translation>
    </message>
    <message>
        <source>Readind and Checking file</source>
        <translation>Lecture et vérification du fichier</translation>
    </message>
    <message>
        <source>Flash checking  failed at adresse = 0x</source>
        <translation>Vérification du flash  échouée à l’adresse = 0x</translation>
    </message>
    <message>
        <source>Flash Checking  successful</source>
        <translation>Vérification du flash  réussie</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Task aborted by user</source>
        <translation>Tâche interrompue par l’utilisateur</translation>
    </message>
    <message>
        <source>The module's flash is now incomplete: program it again</source>
        <translation>Le flash du module est désormais incomplet : écrivez-le à nouveau</translation>
    </message>
    <message>
        <source>Port added: </source>
        <translation>Port ajouté : </translation>
    </message>
    <message>
        <source>Port removed: </source>
        <translation>Port retiré : </translation>
    </message>
    <message>
        <source>Cannot open the serial port</source>
        <translation>Impossible d’ouvrir le port série</translation>
    </message>
    <message>
        <source>Cannot set the rate of the serial port</source>
        <translation>Impossible de régler le débit du port série</translation>
    </message>
    <message>
        <source> (baud: </source>
        <translation> (débit : </translation>
    </message>
    <message>
        <source>Cannot purge the serial port</source>
        <translation>Impossible de vider le port série</translation>
    </message>
    <message>
        <source>Cannot set the RTS line of the serial port</source>
        <translation>Impossible de régler la ligne RTS du port série</translation>
    </message>
    <message>
        <source>Cannot write to the serial port</source>
        <translation>Impossible d’écrire sur le port série</translation>
    </message>
    <message>
        <source>Cannot read from the serial port</source>
        <translation>Impossible de lire sur le port série</translation>
    </message>
    <message>
        <source>The serial port is not open</source>
        <translation>Le port série n’est pas ouvert</translation>
    </message>
    <message>
        <source>the write did not complete in time</source>
        <translation>l’écriture ne s’est pas terminée à temps</translation>
    </message>
    <message>
        <source>the device is gone (unplugged, or closed at the other end)</source>
        <translation>le périphérique a disparu (débranché, ou fermé à l’autre bout)</translation>
    </message>
    <message>
        <source> left</source>
        <translation> restant</translation>
    </message>
    <message>
        <source>'%s' is not a valid floating point value</source>
        <translation>« %s » n’est pas un nombre décimal valide</translation>
    </message>
    <message>
        <source>ERROR Track is over memory size</source>
        <translation>ERREUR La piste dépasse la taille de la mémoire</translation>
    </message>
    <message>
        <source>ERROR Track is greater than maximum range</source>
        <translation>ERREUR La piste dépasse la plage maximale</translation>
    </message>
    <message>
        <source>ERROR Time over limits</source>
        <translation>ERREUR Temps hors limites</translation>
    </message>
    <message>
        <source>ERROR Beginning of gun track must be greateror equal to track 22</source>
        <translation>ERREUR Le début de la piste du canon doit être supérieur ou égal à la piste 22</translation>
    </message>
    <message>
        <source>ERROR Gun shoot too short</source>
        <translation>ERREUR Tir du canon trop court</translation>
    </message>
    <message>
        <source>ERROR Breech back too short</source>
        <translation>ERREUR Recul de culasse trop court</translation>
    </message>
    <message>
        <source>ERROR Gun shoot too long</source>
        <translation>ERREUR Tir du canon trop long</translation>
    </message>
    <message>
        <source>ERROR Breech back too long</source>
        <translation>ERREUR Recul de culasse trop long</translation>
    </message>
    <message>
        <source>ERROR Waiting for ESC Init it too short</source>
        <translation>ERREUR Attente init. ESC trop courte</translation>
    </message>
    <message>
        <source>ERROR Engine Stop Delay it too short</source>
        <translation>ERREUR Délai d’arrêt moteur trop court</translation>
    </message>
    <message>
        <source>ERROR Cranking Delay it too short</source>
        <translation>ERREUR Délai de démarrage trop court</translation>
    </message>
    <message>
        <source>ERROR Track%1 is too short</source>
        <translation>ERREUR Piste%1 trop courte</translation>
    </message>
    <message>
        <source>ERROR Track %1 is not valid</source>
        <translation>ERREUR Piste %1 non valide</translation>
    </message>
    <message>
        <source>ERROR Track %1 is too short</source>
        <translation>ERREUR Piste %1 trop courte</translation>
    </message>
    <message>
        <source>ERROR Track %1 is too long</source>
        <translation>ERREUR Piste %1 trop longue</translation>
    </message>
    <message>
        <source>no file for %1</source>
        <translation>aucun fichier pour %1</translation>
    </message>
    <message>
        <source>no file for the gun track: give gun (one file), or shoot and breech</source>
        <translation>aucun fichier pour la piste du canon : donnez gun (un fichier), ou shoot et breech</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2) : %3</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>ce fichier n’existe pas</translation>
    </message>
    <message>
        <source>not a regular file (a folder, a device or a pipe)</source>
        <translation>pas un fichier ordinaire (un dossier, un périphérique ou un tube)</translation>
    </message>
    <message>
        <source>it cannot be opened for reading</source>
        <translation>il ne peut pas être ouvert en lecture</translation>
    </message>
    <message>
        <source>not a sound file (%1)</source>
        <translation>pas un fichier son (%1)</translation>
    </message>
    <message>
        <source>it cannot be decoded: %1</source>
        <translation>il ne peut pas être décodé : %1</translation>
    </message>
    <message>
        <source>it holds no sound (0 samples at 15625 Hz)</source>
        <translation>il ne contient aucun son (0 échantillon à 15625 Hz)</translation>
    </message>
    <message>
        <source>the pieces last %1 s together, %2 s more than the module holds (%3 s); the longest: %4</source>
        <translation>les morceaux durent %1 s en tout, %2 s de plus que ce que le module contient (%3 s) ; les plus longs : %4</translation>
    </message>
    <message>
        <source>%1 (%2, %3 s)</source>
        <translation>%1 (%2, %3 s)</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>the peak must be a level from %1 to %2 dBFS</source>
        <translation>la crête doit être un niveau de %1 à %2 dBFS</translation>
    </message>
    <message>
        <source>Assembled %1 pieces: %2 samples, %3 s of the module's %4 s</source>
        <translation>%1 morceaux assemblés : %2 échantillons, %3 s des %4 s du module</translation>
    </message>
    <message>
        <source>%1: %2 s from %3 (%4)</source>
        <translation>%1 : %2 s de %3 (%4)</translation>
    </message>
    <message>
        <source>, its end trimmed by %1 ms for a smooth loop</source>
        <translation>, sa fin raccourcie de %1 ms pour une boucle douce</translation>
    </message>
    <message>
        <source>Level: gain %1 dB, the loudest sample from %2 to %3, %4</source>
        <translation>Niveau : gain %1 dB, l’échantillon le plus fort de %2 à %3, %4</translation>
    </message>
    <message>
        <source>Level: the set is silent, no gain</source>
        <translation>Niveau : le jeu est silencieux, aucun gain</translation>
    </message>
    <message>
        <source>: choose a lower peak to avoid distortion</source>
        <translation> : choisissez une crête plus basse pour éviter la distorsion</translation>
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation>%1 : ligne %2 : %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>not a label; a label is a start time, a tab, an end time, a tab and a name</source>
        <translation>pas une étiquette ; une étiquette est un début, une tabulation, une fin, une tabulation et un nom</translation>
    </message>
    <message>
        <source>'%1' is not a time in seconds</source>
        <translation>« %1 » n’est pas un temps en secondes</translation>
    </message>
    <message>
        <source>'%1' is not a time in seconds; the decimal mark is "."</source>
        <translation>« %1 » n’est pas un temps en secondes ; le séparateur décimal est "."</translation>
    </message>
    <message>
        <source>the file holds no labels</source>
        <translation>le fichier ne contient aucune étiquette</translation>
    </message>
    <message>
        <source>the file ends after %1 labels; a label file holds 20 regions (the 18 tracks back to back from 0, the gun shoot, the breech back) or 21 points (the 21 track ends)</source>
        <translation>le fichier s’arrête après %1 étiquettes ; un fichier d’étiquettes contient 20 régions (les 18 pistes bout à bout depuis 0, le tir, le recul de culasse) ou 21 points (les 21 fins de piste)</translation>
    </message>
    <message>
        <source>a 22nd label; a label file holds 20 regions (the 18 tracks back to back from 0, the gun shoot, the breech back) or 21 points (the 21 track ends)</source>
        <translation>une 22e étiquette ; un fichier d’étiquettes contient 20 régions (les 18 pistes bout à bout depuis 0, le tir, le recul de culasse) ou 21 points (les 21 fins de piste)</translation>
    </message>
    <message>
        <source>21 labels are the 21 track ends, and this one does not end where it starts</source>
        <translation>21 étiquettes sont les 21 fins de piste, et celle-ci ne finit pas là où elle commence</translation>
    </message>
    <message>
        <source>the first region, %1, starts at %2 s; the cranking starts at 0</source>
        <translation>la première région, %1, commence à %2 s ; le démarrage commence à 0</translation>
    </message>
    <message>
        <source>a gap of %1 ms between %2 and %3; regions that follow each other must meet within 0.5 ms</source>
        <translation>un écart de %1 ms entre %2 et %3 ; des régions qui se suivent doivent se rejoindre à 0.5 ms près</translation>
    </message>
    <message>
        <source>%2 and %3 overlap by %1 ms; regions that follow each other must meet within 0.5 ms</source>
        <translation>%2 et %3 se chevauchent de %1 ms ; des régions qui se suivent doivent se rejoindre à 0.5 ms près</translation>
    </message>
    <message>
        <source>"%1" (line %2)</source>
        <translation>« %1 » (ligne %2)</translation>
    </message>
    <message>
        <source>the label on line %1</source>
        <translation>l’étiquette de la ligne %1</translation>
    </message>
    <message>
        <source>larger than 1 MiB, not a label file</source>
        <translation>plus de 1 Mio, pas un fichier d’étiquettes</translation>
    </message>
    <message>
        <source>%1 s lies in the first %2 samples of the sound file, which its import skips</source>
        <translation>%1 s est dans les %2 premiers échantillons du fichier son, que l’import saute</translation>
    </message>
    <message>
        <source>track %1: the sound is empty</source>
        <translation>piste %1 : le son est vide</translation>
    </message>
    <message>
        <source>track %1: from %2 s to %3 s lies outside the sound, which is %4 s long</source>
        <translation>piste %1 : de %2 s à %3 s est hors du son, qui dure %4 s</translation>
    </message>
    <message>
        <source>track %1: %2 ms long, shorter than the seam window of %3 ms</source>
        <translation>piste %1 : %2 ms, plus courte que la fenêtre de raccord de %3 ms</translation>
    </message>
    <message>
        <source>track %1: its ends are in the wrong order, it would end at %3 s before it starts at %2 s</source>
        <translation>piste %1 : ses bornes sont dans le mauvais ordre, elle finirait à %3 s avant de commencer à %2 s</translation>
    </message>
    <message>
        <source>unknown track '%1'; a track is 1 to 18, gun, shoot or breech</source>
        <translation>piste inconnue « %1 » ; une piste est 1 à 18, gun, shoot ou breech</translation>
    </message>
    <message>
        <source>no file after the track; a line is TRACK PATH</source>
        <translation>pas de fichier après la piste ; une ligne s’écrit PISTE CHEMIN</translation>
    </message>
    <message>
        <source>%1 is given twice (first on line %2)</source>
        <translation>%1 est donné deux fois (d’abord ligne %2)</translation>
    </message>
    <message>
        <source>%1 and %2 (line %3) exclude each other: the gun track is one file (gun) or two (shoot and breech)</source>
        <translation>%1 et %2 (ligne %3) s’excluent : la piste du canon est un fichier (gun) ou deux (shoot et breech)</translation>
    </message>
    <message>
        <source>the path holds a zero byte</source>
        <translation>le chemin contient un octet nul</translation>
    </message>
    <message>
        <source>the set names no running track (2 to 17); a line is TRACK PATH</source>
        <translation>le jeu ne nomme aucune piste de marche (2 à 17) ; une ligne s’écrit PISTE CHEMIN</translation>
    </message>
    <message>
        <source>larger than 64 KiB, not a set file</source>
        <translation>plus de 64 Kio, pas un fichier de jeu</translation>
    </message>
    <message>
        <source>%1: the path '%2' cannot be written in a set file (a line break, or a blank at its start or end)</source>
        <translation>%1 : le chemin « %2 » ne peut pas être écrit dans un fichier de jeu (un saut de ligne, ou un blanc au début ou à la fin)</translation>
    </message>
    <message>
        <source>tracks %1 to %2</source>
        <translation>pistes %1 à %2</translation>
    </message>
    <message>
        <source>'%1' is no range of running tracks; a range is A-B, from 2 to 17</source>
        <translation>« %1 » n’est pas une plage de pistes de marche ; une plage s’écrit A-B, de 2 à 17</translation>
    </message>
    <message>
        <source>the range %1 reaches beyond the running tracks 2 to 17</source>
        <translation>la plage %1 dépasse les pistes de marche 2 à 17</translation>
    </message>
    <message>
        <source>the range %1 must hold two tracks or more, the lower first</source>
        <translation>la plage %1 doit contenir deux pistes ou plus, la plus basse d’abord</translation>
    </message>
    <message>
        <source>the range %1</source>
        <translation>la plage %1</translation>
    </message>
    <message>
        <source>%1 overlaps %2 (line %3)</source>
        <translation>%1 chevauche %2 (ligne %3)</translation>
    </message>
    <message>
        <source>%1 lies in %2 (line %3)</source>
        <translation>%1 est dans %2 (ligne %3)</translation>
    </message>
    <message>
        <source>'%1' gives no speeds; write @FROM-TO, for example @1.0-2.0</source>
        <translation>« %1 » ne donne pas de vitesses ; écrivez @DE-À, par exemple @1.0-2.0</translation>
    </message>
    <message>
        <source>the speeds %1 must lie above 0 and at most %2 (1 plays the recording as it is)</source>
        <translation>les vitesses %1 doivent être au-dessus de 0 et au plus %2 (1 joue l’enregistrement tel quel)</translation>
    </message>
    <message>
        <source>the speeds %1 run down; write the lower first</source>
        <translation>les vitesses %1 descendent ; écrivez la plus basse d’abord</translation>
    </message>
    <message>
        <source>'%1' gives no length; write seconds with an s, for example 1.2s</source>
        <translation>« %1 » ne donne pas de durée ; écrivez des secondes suivies de s, par exemple 1.2s</translation>
    </message>
    <message>
        <source>the length %1 s lies outside %2 s to %3 s, the lengths a running track may have</source>
        <translation>la durée %1 s est hors de %2 s à %3 s, les durées qu’une piste de marche peut avoir</translation>
    </message>
    <message>
        <source>the speeds are given twice: '%1' and '%2'</source>
        <translation>les vitesses sont données deux fois : « %1 » et « %2 »</translation>
    </message>
    <message>
        <source>the length is given twice: '%1' and '%2'</source>
        <translation>la durée est donnée deux fois : « %1 » et « %2 »</translation>
    </message>
    <message>
        <source>%1: the path '%2' cannot be written in a range line (its last word would read as speeds or a length)</source>
        <translation>%1 : le chemin « %2 » ne peut pas être écrit dans une ligne de plage (son dernier mot se lirait comme des vitesses ou une durée)</translation>
    </message>
    <message>
        <source>%1: the range %2 does not hold the same file on each of its tracks</source>
        <translation>%1 : la plage %2 n’a pas le même fichier sur chacune de ses pistes</translation>
    </message>
    <message>
        <source>it holds no sound</source>
        <translation>il ne contient aucun son</translation>
    </message>
    <message>
        <source>the recording is silent: there is no engine to hear</source>
        <translation>l’enregistrement est silencieux : aucun moteur à entendre</translation>
    </message>
    <message>
        <source>no steady period found in the recording: an engine running steadily repeats its sound every %1 to %2 ms, noise does not</source>
        <translation>aucune période régulière trouvée dans l’enregistrement : un moteur au régime stable répète son son toutes les %1 à %2 ms, un bruit non</translation>
    </message>
    <message>
        <source>the recording lasts %1 ms, too short to find the engine's period (at least %2 ms)</source>
        <translation>l’enregistrement dure %1 ms, trop peu pour trouver la période du moteur (au moins %2 ms)</translation>
    </message>
    <message>
        <source>at speed %1 one period lasts %2 ms: no whole number of periods makes a track of %3 s to %4 s</source>
        <translation>à la vitesse %1 une période dure %2 ms : aucun nombre entier de périodes ne fait une piste de %3 s à %4 s</translation>
    </message>
    <message>
        <source>at speed %1 it needs %2 s of the recording, which holds %3 s</source>
        <translation>à la vitesse %1 il faut %2 s de l’enregistrement, qui en a %3 s</translation>
    </message>
    <message>
        <source>, at speed %1: %2 periods of %3 ms (%4 Hz firing), seam %5 (%6)</source>
        <translation>, à la vitesse %1 : %2 périodes de %3 ms (allumage à %4 Hz), raccord %5 (%6)</translation>
    </message>
    <message>
        <source>%1 at speed %2 (%3)</source>
        <translation>%1 à la vitesse %2 (%3)</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Conduite</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>Start the engine: the cranking, then idle (Alt+S)</source>
        <translation>Démarrer le moteur : le démarrage, puis le ralenti (Alt+D)</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Stop the engine: the stop track after the Engine Stop Delay (Alt+O)</source>
        <translation>Arrêter le moteur : la piste d’arrêt après le délai d’arrêt moteur (Alt+A)</translation>
    </message>
    <message>
        <source>&amp;Gun</source>
        <translation>&amp;Tir</translation>
    </message>
    <message>
        <source>Fire the gun: the gun shoot, then the breech back (Alt+G)</source>
        <translation>Tirer au canon : le tir, puis le recul de culasse (Alt+T)</translation>
    </message>
    <message>
        <source>Play a &amp;course</source>
        <translation>&amp;Parcours</translation>
    </message>
    <message>
        <source>Start, idle until the engine is ready, up to full speed in %1 s, %2 s there, back to idle in %1 s, then stop (Alt+C)</source>
        <translation>Démarrer, ralenti jusqu’à ce que le moteur soit prêt, plein régime en %1 s, %2 s à ce régime, retour au ralenti en %1 s, puis arrêt (Alt+P)</translation>
    </message>
    <message>
        <source>&amp;Throttle</source>
        <translation>&amp;Gaz</translation>
    </message>
    <message>
        <source>Up / Down: one band, one running track; Page Up / Page Down: four; Home: idle; End: full speed</source>
        <translation>Haut / Bas : un cran, une piste de marche ; Page préc. / Page suiv. : quatre ; Début : ralenti ; Fin : plein régime</translation>
    </message>
    <message>
        <source>%1 %: %2</source>
        <translation>%1 % : %2</translation>
    </message>
    <message>
        <source>S&amp;witch</source>
        <translation>&amp;Enchaînement</translation>
    </message>
    <message>
        <source>When the playing track hands over to the one the throttle selects</source>
        <translation>Quand la piste jouée passe la main à celle que les gaz choisissent</translation>
    </message>
    <message>
        <source>at the loop's end</source>
        <translation>en fin de boucle</translation>
    </message>
    <message>
        <source>at once</source>
        <translation>tout de suite</translation>
    </message>
    <message>
        <source>with a crossfade of</source>
        <translation>avec un fondu de</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Engine off: Alt+S starts it, Alt+C plays a course</source>
        <translation>Moteur arrêté : Alt+D le démarre, Alt+P joue un parcours</translation>
    </message>
    <message>
        <source>Playing: %1</source>
        <translation>En lecture : %1</translation>
    </message>
    <message>
        <source>Playing: %1, on the course</source>
        <translation>En lecture : %1, sur le parcours</translation>
    </message>
    <message>
        <source>silence</source>
        <translation>silence</translation>
    </message>
    <message>
        <source>The ESC is not ready: the throttle reads 0 % for %1 s more</source>
        <translation>L’ESC n’est pas prêt : les gaz restent à 0 % encore %1 s</translation>
    </message>
    <message>
        <source>Last switch: %1</source>
        <translation>Dernier passage : %1</translation>
    </message>
    <message>
        <source>%1 to %2: %3 (%4)</source>
        <translation>%1 vers %2 : %3 (%4)</translation>
    </message>
    <message>
        <source>%1 to %2: runs on</source>
        <translation>%1 vers %2 : enchaîne</translation>
    </message>
    <message>
        <source>%1 to %2: crossfade</source>
        <translation>%1 vers %2 : fondu</translation>
    </message>
    <message>
        <source>Steps down at the loop's end:</source>
        <translation>Descentes en fin de boucle :</translation>
    </message>
    <message>
        <source>How each step down by one band will be heard; a step up runs on into the next track, with no jump</source>
        <translation>Comment chaque descente d’un cran s’entendra ; une montée enchaîne sur la piste suivante, sans saut</translation>
    </message>
    <message>
        <source>There is no sound to play: open a sound file or an image first</source>
        <translation>Il n’y a pas de son à jouer : ouvrez d’abord un fichier son ou une image</translation>
    </message>
    <message>
        <source>Smooth loops: the sound is assembled from %1 pieces: no end leaves a join where that would take the join inside a loop</source>
        <translation>Lisser les boucles : le son est assemblé de %1 morceaux : aucune fin ne quitte une jointure si cela mettait la jointure dans une boucle</translation>
    </message>
    <message>
        <source>Track %1: kept on the joins of its piece, seam %2 (%3): its piece does not loop cleanly on itself, and an end moved off a join would take the join's click into the next loop</source>
        <translation>Piste %1 : gardée sur les jointures de son morceau, raccord %2 (%3) : son morceau ne boucle pas proprement sur lui-même, et une fin déplacée hors d’une jointure ferait entrer le clic de la jointure dans la boucle suivante</translation>
    </message>
    <message>
        <source>Smooth loops: Assemble… with the trim on cuts each running track's piece where it loops cleanly</source>
        <translation>Lisser les boucles : Assembler… avec le recadrage coupe le morceau de chaque piste de marche là où il boucle proprement</translation>
    </message>
    <message>
        <source>Track %1: the join of two pieces at %2 s lies inside its loop and is heard at every repeat</source>
        <translation>Piste %1 : la jointure de deux morceaux à %2 s est dans sa boucle et s’entend à chaque répétition</translation>
    </message>
    <message>
        <source>Track %1: the sound clicks by itself inside its loop at %2 s, %3 (%4)</source>
        <translation>Piste %1 : le son claque de lui-même dans sa boucle à %2 s, %3 (%4)</translation>
    </message>
    <message>
        <source>%1: there is no such file</source>
        <translation>%1 : ce fichier n’existe pas</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 ne peut pas être lu : %2</translation>
    </message>
    <message>
        <source>%1 is none of the files OKTU opens: a sound, an image (.bin), a label file or a set file</source>
        <translation>%1 n’est aucun des fichiers qu’OKTU ouvre : un son, une image (.bin), un fichier d’étiquettes ou un fichier de jeu</translation>
    </message>
    <message>
        <source>Running tracks from one recording</source>
        <translation>Pistes de marche d’un seul enregistrement</translation>
    </message>
    <message>
        <source>Tracks A to B play one recording of the engine running steadily at speeds rising in equal steps, each cut at whole periods of the engine.</source>
        <translation>Les pistes A à B jouent un enregistrement du moteur au régime stable à des vitesses montant par paliers égaux, chacune coupée sur des périodes entières du moteur.</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>Vitesses</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>to</source>
        <translation>à</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Add range</source>
        <translation>Ajouter une plage</translation>
    </message>
    <message>
        <source>The range's first running track</source>
        <translation>La première piste de marche de la plage</translation>
    </message>
    <message>
        <source>The range's last running track</source>
        <translation>La dernière piste de marche de la plage</translation>
    </message>
    <message>
        <source>The speed of the first track: 1 plays the recording as it is, 2 an octave higher</source>
        <translation>La vitesse de la première piste : 1 joue l’enregistrement tel quel, 2 une octave plus haut</translation>
    </message>
    <message>
        <source>The speed of the last track</source>
        <translation>La vitesse de la dernière piste</translation>
    </message>
    <message>
        <source>About how long each track lasts: the whole number of the engine's periods nearest it</source>
        <translation>La durée approximative de chaque piste : le nombre entier de périodes du moteur le plus proche</translation>
    </message>
    <message>
        <source>Hear the range's tracks one after the other</source>
        <translation>Écouter les pistes de la plage l’une après l’autre</translation>
    </message>
    <message>
        <source>Open a recent sound, image or set file</source>
        <translation>Ouvrir un son, une image ou un jeu récent</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Aucun fichier récent</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>&amp;%1  %2   (%3)</source>
        <translation>&amp;%1  %2   (%3)</translation>
    </message>
    <message>
        <source>The set file was not written: %1 is a sound that the set names; choose another name</source>
        <translation>Le fichier de jeu n’a pas été écrit : %1 est un son que le jeu nomme ; choisissez un autre nom</translation>
    </message>
    <message>
        <source>Hear the sound as the module plays it, from the fields as they stand</source>
        <translation>Écouter le son comme le module le joue, d’après les champs tels qu’ils sont</translation>
    </message>
    <message>
        <source>Usage: oktu [FILE]...
Opens the OKTU window, then each FILE by its kind: a sound (WAV, FLAC, Ogg, Opus, MP3, AIFF), an image (.bin), a label file or a set file.
Options: --help, --version; -- ends the options, for a FILE whose name starts with -.</source>
        <translation>Utilisation : oktu [FICHIER]...
Ouvre la fenêtre d’OKTU, puis chaque FICHIER selon sa sorte : un son (WAV, FLAC, Ogg, Opus, MP3, AIFF), une image (.bin), un fichier d’étiquettes ou un fichier de jeu.
Options : --help, --version ; -- termine les options, pour un FICHIER dont le nom commence par -.</translation>
    </message>
    <message>
        <source>oktu: unknown option: %1
Try 'oktu --help'.</source>
        <translation>oktu : option inconnue : %1
Essayez « oktu --help ».</translation>
    </message>
    <message>
        <source>The module did not answer: check that it is powered, that its cable is plugged in and wired (TX, RX, ground and RTS), and that the baud rate is the module's</source>
        <translation>Le module n’a pas répondu : vérifiez qu’il est alimenté, que son câble est branché et câblé (TX, RX, masse et RTS), et que le débit est celui du module</translation>
    </message>
    <message>
        <source>(gone) </source>
        <translation>(parti) </translation>
    </message>
    <message>
        <source>%1 and %2 exclude each other: the gun track is one file (gun) or two (shoot and breech)</source>
        <translation>%1 et %2 s’excluent : la piste du canon est un fichier (gun) ou deux (shoot et breech)</translation>
    </message>
    <message>
        <source>%1 overlaps %2</source>
        <translation>%1 chevauche %2</translation>
    </message>
    <message>
        <source>In the table: Enter chooses a row's file, Space plays it, Delete clears it.</source>
        <translation>Dans le tableau : Entrée choisit le fichier d’une ligne, Espace l’écoute, Suppr le vide.</translation>
    </message>
    <message>
        <source>track %1</source>
        <translation>piste %1</translation>
    </message>
    <message>
        <source>an empty name names no file: </source>
        <translation>un nom vide ne nomme aucun fichier : </translation>
    </message>
    <message>
        <source>gun track beginning</source>
        <translation>début de la piste du canon</translation>
    </message>
    <message>
        <source>breech back</source>
        <translation>recul de culasse</translation>
    </message>
    <message>
        <source>end of shoot</source>
        <translation>fin du tir</translation>
    </message>
    <message>
        <source> Fix: </source>
        <translation> Solution : </translation>
    </message>
    <message>
        <source> (run: </source>
        <translation> (commande : </translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>{} exists.</source>
        <translation>{} existe.</translation>
    </message>
    <message>
        <source>{} exists ({}).</source>
        <translation>{} existe ({}).</translation>
    </message>
    <message>
        <source>pseudo-terminal</source>
        <translation>pseudo-terminal</translation>
    </message>
    <message>
        <source>driver {}</source>
        <translation>pilote {}</translation>
    </message>
    <message>
        <source>no port</source>
        <translation>aucun port</translation>
    </message>
    <message>
        <source>{} does not exist. Serial ports here: {}. USB serial adapters plugged in: {}.</source>
        <translation>{} n’existe pas. Ports série ici : {}. Adaptateurs série USB branchés : {}.</translation>
    </message>
    <message>
        <source>the system lists no serial port. USB serial adapters plugged in: {}.</source>
        <translation>le système ne liste aucun port série. Adaptateurs série USB branchés : {}.</translation>
    </message>
    <message>
        <source>plug the adapter in, or choose a port that exists; an adapter plugged in again may come back under another name</source>
        <translation>branchez l’adaptateur, ou choisissez un port qui existe ; un adaptateur rebranché peut revenir sous un autre nom</translation>
    </message>
    <message>
        <source>plug the adapter in</source>
        <translation>branchez l’adaptateur</translation>
    </message>
    <message>
        <source>{} is a {}, not a serial device.</source>
        <translation>{} est un {}, pas un périphérique série.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>dossier</translation>
    </message>
    <message>
        <source>socket</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>block device</source>
        <translation>périphérique bloc</translation>
    </message>
    <message>
        <source>choose a serial port</source>
        <translation>choisissez un port série</translation>
    </message>
    <message>
        <source>{} is a {}, not a terminal device: no serial port can be set up on it.</source>
        <translation>{} est un {}, pas un terminal : aucun port série ne peut y être réglé.</translation>
    </message>
    <message>
        <source>regular file</source>
        <translation>fichier ordinaire</translation>
    </message>
    <message>
        <source>character device</source>
        <translation>périphérique caractère</translation>
    </message>
    <message>
        <source>{} may read and write {} ({} {}:{}).</source>
        <translation>{} peut lire et écrire {} ({} {}:{}).</translation>
    </message>
    <message>
        <source>{} may not read and write {} ({} {}:{}) and is not in the group {}.</source>
        <translation>{} ne peut pas lire et écrire {} ({} {}:{}) et n’est pas dans le groupe {}.</translation>
    </message>
    <message>
        <source>add {} to the group {}, then log out and in again</source>
        <translation>ajoutez {} au groupe {}, puis fermez la session et rouvrez-la</translation>
    </message>
    <message>
        <source>{} is in the group {} in /etc/group, but this session does not have it yet, so {} ({} {}:{}) stays closed.</source>
        <translation>{} est dans le groupe {} dans /etc/group, mais cette session ne l’a pas encore, donc {} ({} {}:{}) reste fermé.</translation>
    </message>
    <message>
        <source>log out and in again, or start a shell that has the group</source>
        <translation>fermez la session et rouvrez-la, ou lancez un shell qui a le groupe</translation>
    </message>
    <message>
        <source>{} may not read and write {} ({} {}:{}).</source>
        <translation>{} ne peut pas lire et écrire {} ({} {}:{}).</translation>
    </message>
    <message>
        <source>give the device to the group dialout with a udev rule and add {} to that group, then log out and in again</source>
        <translation>donnez le périphérique au groupe dialout par une règle udev et ajoutez {} à ce groupe, puis fermez la session et rouvrez-la</translation>
    </message>
    <message>
        <source>start the program that serves the pseudo-terminal as {}</source>
        <translation>lancez le programme qui sert le pseudo-terminal en tant que {}</translation>
    </message>
    <message>
        <source>no other process has {} open</source>
        <translation>aucun autre processus n’a ouvert {}</translation>
    </message>
    <message>
        <source>no other process that {} can see has {} open</source>
        <translation>aucun autre processus visible par {} n’a ouvert {}</translation>
    </message>
    <message>
        <source>; process {} ({}) serves the pseudo-terminal</source>
        <translation> ; le processus {} ({}) sert le pseudo-terminal</translation>
    </message>
    <message>
        <source>{} is in use by {}.</source>
        <translation>{} est utilisé par {}.</translation>
    </message>
    <message>
        <source>process {}</source>
        <translation>processus {}</translation>
    </message>
    <message>
        <source>process {} ({})</source>
        <translation>processus {} ({})</translation>
    </message>
    <message>
        <source>lock file {}</source>
        <translation>fichier de verrou {}</translation>
    </message>
    <message>
        <source>close that program, or end it</source>
        <translation>fermez ce programme, ou arrêtez-le</translation>
    </message>
    <message>
        <source>the lock file {} names process {}, which no longer runs.</source>
        <translation>le fichier de verrou {} nomme le processus {}, qui ne tourne plus.</translation>
    </message>
    <message>
        <source>remove the lock file</source>
        <translation>supprimez le fichier de verrou</translation>
    </message>
    <message>
        <source>brltty is not installed.</source>
        <translation>brltty n’est pas installé.</translation>
    </message>
    <message>
        <source>brltty does not claim {}.</source>
        <translation>brltty ne réclame pas {}.</translation>
    </message>
    <message>
        <source>brltty is installed and its udev rules claim {} ({}): it takes the adapter away seconds after it is plugged in.</source>
        <translation>brltty est installé et ses règles udev réclament {} ({}) : il prend l’adaptateur quelques secondes après son branchement.</translation>
    </message>
    <message>
        <source>remove brltty unless a braille display is used, then plug the adapter in again</source>
        <translation>retirez brltty sauf si un afficheur braille est utilisé, puis rebranchez l’adaptateur</translation>
    </message>
    <message>
        <source>brltty is running (process {}) and may claim serial adapters.</source>
        <translation>brltty tourne (processus {}) et peut réclamer des adaptateurs série.</translation>
    </message>
    <message>
        <source>remove brltty unless a braille display is used</source>
        <translation>retirez brltty sauf si un afficheur braille est utilisé</translation>
    </message>
    <message>
        <source>ModemManager is not running.</source>
        <translation>ModemManager ne tourne pas.</translation>
    </message>
    <message>
        <source>ModemManager ignores {} ({}).</source>
        <translation>ModemManager ignore {} ({}).</translation>
    </message>
    <message>
        <source>ModemManager is running (process {}) and may probe {} when it appears, holding it for seconds.</source>
        <translation>ModemManager tourne (processus {}) et peut sonder {} quand il apparaît, en le gardant plusieurs secondes.</translation>
    </message>
    <message>
        <source>tell it to ignore the adapter, then plug the adapter in again</source>
        <translation>dites-lui d’ignorer l’adaptateur, puis rebranchez l’adaptateur</translation>
    </message>
    <message>
        <source>latency timer {} ms.</source>
        <translation>minuterie de latence {} ms.</translation>
    </message>
    <message>
        <source>latency timer {} ms; the program sets low-latency mode (1 ms) when it opens the port.</source>
        <translation>minuterie de latence {} ms ; le programme règle le mode basse latence (1 ms) à l’ouverture du port.</translation>
    </message>
    <message>
        <source>latency timer {} ms, about {} s over the 4,096 page answers of a programming, and low-latency mode cannot be set without read and write access.</source>
        <translation>minuterie de latence {} ms, environ {} s sur les 4 096 réponses de page d’une écriture, et le mode basse latence ne peut être réglé sans accès en lecture et écriture.</translation>
    </message>
    <message>
        <source>mend the access, or set 1 ms until the adapter is unplugged</source>
        <translation>réparez l’accès, ou réglez 1 ms jusqu’au débranchement de l’adaptateur</translation>
    </message>
    <message>
        <source>Tracks 			 Duration</source>
        <translation>Pistes 			 Durée</translation>
    </message>
    <message>
        <source>Cranking 	# 1  	= 	%1	sec</source>
        <translation>Départ 	# 1  	= 	%1	s</translation>
    </message>
    <message>
        <source>Track 	# %1 	= 	%2	sec</source>
        <translation>Piste 	# %1 	= 	%2	s</translation>
    </message>
    <message>
        <source>Engine Stop  	= 	%1	sec</source>
        <translation>Arrêt moteur  	= 	%1	s</translation>
    </message>
    <message>
        <source>Gun shoot 	=	%1	sec</source>
        <translation>Tir 	=	%1	s</translation>
    </message>
    <message>
        <source>Breech back 	= 	%1	sec</source>
        <translation>Recul de culasse 	= 	%1	s</translation>
    </message>
    <message>
        <source>Track 2</source>
        <translation>Piste 2</translation>
    </message>
    <message>
        <source>Track 3</source>
        <translation>Piste 3</translation>
    </message>
    <message>
        <source>Track 4</source>
        <translation>Piste 4</translation>
    </message>
    <message>
        <source>Track 5</source>
        <translation>Piste 5</translation>
    </message>
    <message>
        <source>Track 6</source>
        <translation>Piste 6</translation>
    </message>
    <message>
        <source>Track 7</source>
        <translation>Piste 7</translation>
    </message>
    <message>
        <source>Track 8</source>
        <translation>Piste 8</translation>
    </message>
    <message>
        <source>Track 9</source>
        <translation>Piste 9</translation>
    </message>
    <message>
        <source>Track 10</source>
        <translation>Piste 10</translation>
    </message>
    <message>
        <source>Track 11</source>
        <translation>Piste 11</translation>
    </message>
    <message>
        <source>Track 12</source>
        <translation>Piste 12</translation>
    </message>
    <message>
        <source>Track 13</source>
        <translation>Piste 13</translation>
    </message>
    <message>
        <source>Track 14</source>
        <translation>Piste 14</translation>
    </message>
    <message>
        <source>Track 15</source>
        <translation>Piste 15</translation>
    </message>
    <message>
        <source>Track 16</source>
        <translation>Piste 16</translation>
    </message>
    <message>
        <source>Track 17</source>
        <translation>Piste 17</translation>
    </message>
    <message>
        <source>Gun shoot</source>
        <translation>Tir</translation>
    </message>
    <message>
        <source>Breech back</source>
        <translation>Recul de culasse</translation>
    </message>
    <message>
        <source>good</source>
        <translation>bon</translation>
    </message>
    <message>
        <source>audible</source>
        <translation>audible</translation>
    </message>
    <message>
        <source>bad</source>
        <translation>mauvais</translation>
    </message>
    <message>
        <source>the gun track</source>
        <translation>la piste du canon</translation>
    </message>
    <message>
        <source>the gun shoot</source>
        <translation>le tir</translation>
    </message>
    <message>
        <source>%1: %2. The module plays 15625 Hz 8-bit mono. Convert it?</source>
        <translation>%1 : %2. Le module joue du 15625 Hz 8 bits mono. Le convertir ?</translation>
    </message>
    <message>
        <source>%1 is no WAV file: its bytes taken as they are would play as noise. Convert it, or cancel?</source>
        <translation>%1 n’est pas un fichier WAV : ses octets pris tels quels sonneraient comme du bruit. Le convertir, ou annuler ?</translation>
    </message>
    <message>
        <source>Converted to 15625 Hz 8-bit mono from</source>
        <translation>Converti en 15625 Hz 8 bits mono depuis</translation>
    </message>
    <message>
        <source>Peak level %1, %2</source>
        <translation>Niveau de crête %1, %2</translation>
    </message>
    <message>
        <source>Converted %1: %2 to 15625 Hz 8-bit mono, peak %3, %4</source>
        <translation>%1 converti : %2 vers 15625 Hz 8 bits mono, crête %3, %4</translation>
    </message>
    <message>
        <source>%1 samples clipped</source>
        <translation>%1 échantillons écrêtés</translation>
    </message>
    <message>
        <source>%1 sample clipped</source>
        <translation>%1 échantillon écrêté</translation>
    </message>
    <message>
        <source>: lower the sound's level to avoid distortion</source>
        <translation> : baissez le niveau du son pour éviter la distorsion</translation>
    </message>
    <message>
        <source>Lower the sound's level to avoid distortion</source>
        <translation>Baissez le niveau du son pour éviter la distorsion</translation>
    </message>
    <message>
        <source>Cannot decode %1: %2</source>
        <translation>Impossible de décoder %1 : %2</translation>
    </message>
    <message>
        <source>The sound lasts %1 s (%2 samples); the module holds at most %3 s (%4 samples)</source>
        <translation>Le son dure %1 s (%2 échantillons) ; le module en contient au plus %3 s (%4 échantillons)</translation>
    </message>
    <message>
        <source>The sound lasts %1 s; the module holds at most %2 s</source>
        <translation>Le son dure %1 s ; le module en contient au plus %2 s</translation>
    </message>
    <message>
        <source>The sound lasts longer than %1 s, the most the module holds</source>
        <translation>Le son dure plus de %1 s, le maximum que contient le module</translation>
    </message>
    <message>
        <source>%1 is no sound file OKTU recognises: its bytes were taken as they are</source>
        <translation>%1 n’est pas un fichier son que OKTU reconnaît : ses octets ont été pris tels quels</translation>
    </message>
    <message>
        <source>%1 channel</source>
        <translation>%1 canal</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 canaux</translation>
    </message>
    <message>
        <source>its header is damaged or incomplete</source>
        <translation>son en-tête est abîmé ou incomplet</translation>
    </message>
    <message>
        <source>its header is damaged or incomplete (libsndfile: %1)</source>
        <translation>son en-tête est abîmé ou incomplet (libsndfile : %1)</translation>
    </message>
    <message>
        <source>it is cut, or its header claims more sound than it holds (libsndfile: %1)</source>
        <translation>il est tronqué, ou son en-tête annonce plus de son qu’il n’en contient (libsndfile : %1)</translation>
    </message>
    <message>
        <source>it is cut (libsndfile: %1)</source>
        <translation>il est tronqué (libsndfile : %1)</translation>
    </message>
    <message>
        <source>only %1 of its %2 frames could be decoded: it is cut or corrupt</source>
        <translation>seules %1 de ses %2 trames ont pu être décodées : il est tronqué ou abîmé</translation>
    </message>
    <message>
        <source>only %1 of about %2 frames could be decoded: it is cut or corrupt</source>
        <translation>seules %1 trames sur environ %2 ont pu être décodées : il est tronqué ou abîmé</translation>
    </message>
    <message>
        <source>it is cut: the file ends inside an Ogg page</source>
        <translation>il est tronqué : le fichier finit au milieu d’une page Ogg</translation>
    </message>
    <message>
        <source>it has no channel</source>
        <translation>il n’a aucun canal</translation>
    </message>
    <message>
        <source>its sample rate of %1 Hz is outside %2 to %3 Hz</source>
        <translation>sa fréquence d’échantillonnage de %1 Hz est hors de %2 à %3 Hz</translation>
    </message>
    <message>
        <source>it holds no sound (0 frames)</source>
        <translation>il ne contient aucun son (0 trame)</translation>
    </message>
    <message>
        <source>#%1  end %2 s  %3 %4  proposed %5 s  %6 %7</source>
        <translation>#%1  fin %2 s  %3 %4  proposé %5 s  %6 %7</translation>
    </message>
    <message>
        <source>#%1  end %2  not measured</source>
        <translation>#%1  fin %2  non mesuré</translation>
    </message>
    <message>
        <source>#1  end %1 s  proposed %2 s</source>
        <translation>#1  fin %1 s  proposé %2 s</translation>
    </message>
    <message>
        <source>Image: %1</source>
        <translation>Image : %1</translation>
    </message>
    <message>
        <source>Track ends (s):</source>
        <translation>Fins de piste (s) :</translation>
    </message>
    <message>
        <source>Parameters (s):</source>
        <translation>Paramètres (s) :</translation>
    </message>
    <message>
        <source>Durations:</source>
        <translation>Durées :</translation>
    </message>
    <message>
        <source>Signature: valid</source>
        <translation>Signature : valide</translation>
    </message>
    <message>
        <source>Signature: missing</source>
        <translation>Signature : absente</translation>
    </message>
    <message>
        <source>Checksum: stored %1, computed %2 (equal)</source>
        <translation>Somme de contrôle : enregistrée %1, calculée %2 (égales)</translation>
    </message>
    <message>
        <source>Checksum: stored %1, computed %2 (different)</source>
        <translation>Somme de contrôle : enregistrée %1, calculée %2 (différentes)</translation>
    </message>
</context>
</TS>
