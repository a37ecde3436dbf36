/*
 * Holds the built-in wizard texts of three languages and copies one of them into a TextTable keyed
 * by block number and position. DefaultTexts picks the table by its exact language name, and
 * DefaultTextsFor derives that name from a Windows language id. SubstituteProductNames then fills
 * the product and version into a table's texts in place, leaving the constant tables unchanged.
 * Because substitution only reaches texts already in a table, a table must be built before it is
 * filled in. Placeholders with a percent sign are not touched here.
 */
#include "project/default_texts.h"

#include <vector>

namespace lading::authoring {
namespace {

struct Section {
  // This number is the first half of every TextTable key. The blocks may come in any order, since
  // each text is keyed by this number and not by where its block sits in the vector.
  int number;
  // A text's position here becomes the second half of its key, so every slot counts: an empty
  // string keeps the later texts at their indices. Adjacent literals with no comma between them
  // join into one text at one index, as the restart question of block 6 does; a missing comma
  // elsewhere would merge two texts and shift every later index. The & in a caption marks the
  // letter Windows underlines as its access key.
  std::vector<const char*> texts;
};

// Page sections: 0 title, 1 subtitle, 2-5 paragraphs, then the page's own indices.
const std::vector<Section> kEnglish = {
    {0, {"Welcome to {product} Setup",
         "This wizard installs {product} {version} on your computer.",
         "It is recommended that you close all other programs before you continue.",
         "Click Next to continue, or Cancel to leave Setup.", "", ""}},
    {1, {"Information", "Please read the following before you continue.", "", "", "", ""}},
    {2, {"Licence Agreement", "Please read the following important information before you continue.",
         "Please read the licence agreement below. You must accept its terms before Setup continues.", "",
         "I &accept the agreement", "I &do not accept the agreement"}},
    {3, {"Destination Folder", "Where should {product} be installed?",
         "Setup will install {product} into the following folder.",
         "To install into a different folder, type its name or click ... to choose it.", "", "",
         "Space required:", "Space available:", "%d MB"}},
    {4, {"Ready to Install", "Setup is ready to install {product}.",
         "Setup has everything it needs to install {product} on your computer.",
         "{product} will be installed into:\r\n%s\r\n\r\nClick Install to begin.", "", ""}},
    {5, {"Installing", "Please wait while {product} is installed.", "Installing:",
         "Setup is copying the files of {product}.", "Downloading",
         "Setup is downloading the files of {product}."}},
    {6, {"Setup Complete", "{product} has been installed.",
         "Setup has finished installing {product} on your computer.",
         "Click Finish to leave Setup.", "", "Setup could not complete:\r\n%s",
         "&Run {product}", "&Start {product} now", "Windows must be restarted to complete "
         "the installation of {product}. Restart now?", ""}},
    {7, {"{product} Setup",
         "Choose the destination folder:",
         "", "",
         "Checking the destination folder...",
         "The destination folder is not valid. Please choose another one.",
         "The destination folder does not exist. Create it?",
         "Some files to be replaced are write-protected. Overwrite them?",
         "", "",
         "The file %s is in use. Close the program that uses it and try again.",
         "There is not enough disk space. Continue anyway?",
         "Not enough memory to continue.",
         "The installation is in progress. Do you really want to stop it?",
         "Setup is not finished. Do you really want to leave?",
         "Setup did not complete.",
         "The file %s cannot be opened.",
         "The file %s cannot be created.",
         "The file %s is damaged or cannot be read.",
         "The file %s cannot be written.",
         "The disk is full.",
         "The checksum of %s is wrong; the file cannot be installed.",
         "Access to the file %s was denied.",
         "Updated", "Removed", "Installed", "Cannot remove", "Cannot replace",
         "Please insert disk %d and click OK.",
         "The installed file %s is newer than the one in this setup. Overwrite it?",
         "The installed file %s is in another language. Overwrite it?",
         "The setup data is damaged: %s",
         "The data of %s is damaged. Install it anyway?",
         "Run %s now?",
         "View %s now?",
         "A file that this setup requires is missing."}},
    {8, {"< &Back", "&Next >", "Cancel", "&Install", "&Finish", "&Stop", "&Restart"}},
    {10, {"Language", "Choose the language of this setup.",
          "Please choose the language to use during the installation.", "", "", ""}},
};

// This table has the same blocks, with the same number of texts in each, as the English one.
// Lookups go by block and index, so a text added to one table needs its counterpart, or an empty
// slot, at the same place in every other table.
const std::vector<Section> kGerman = {
    {0, {"Willkommen beim Setup von {product}",
         "Dieser Assistent installiert {product} {version} auf Ihrem Computer.",
         "Es wird empfohlen, alle anderen Programme zu schließen, bevor Sie fortfahren.",
         "Klicken Sie auf Weiter, um fortzufahren, oder auf Abbrechen, um das Setup zu verlassen.", "", ""}},
    {1, {"Information", "Bitte lesen Sie die folgenden Hinweise, bevor Sie fortfahren.", "", "", "", ""}},
    {2, {"Lizenzvereinbarung", "Bitte lesen Sie die folgenden wichtigen Informationen, bevor Sie fortfahren.",
         "Bitte lesen Sie die Lizenzvereinbarung. Sie müssen ihr zustimmen, bevor das Setup fortfährt.", "",
         "Ich &akzeptiere die Vereinbarung", "Ich &lehne die Vereinbarung ab"}},
    {3, {"Zielordner", "Wohin soll {product} installiert werden?",
         "Das Setup installiert {product} in den folgenden Ordner.",
         "Um in einen anderen Ordner zu installieren, geben Sie seinen Namen ein oder klicken Sie auf ..., "
         "um ihn auszuwählen.", "", "",
         "Benötigter Speicherplatz:", "Verfügbarer Speicherplatz:", "%d MB"}},
    {4, {"Bereit zur Installation", "Das Setup ist bereit, {product} zu installieren.",
         "Das Setup hat alles, was es für die Installation von {product} braucht.",
         "{product} wird installiert in:\r\n%s\r\n\r\nKlicken Sie auf Installieren, um zu beginnen.", "", ""}},
    {5, {"Installation", "Bitte warten Sie, während {product} installiert wird.", "Installiere:",
         "Das Setup kopiert die Dateien von {product}.", "Herunterladen",
         "Das Setup lädt die Dateien von {product} herunter."}},
    {6, {"Setup abgeschlossen", "{product} wurde installiert.",
         "Das Setup hat die Installation von {product} auf Ihrem Computer abgeschlossen.",
         "Klicken Sie auf Fertig stellen, um das Setup zu verlassen.", "",
         "Das Setup konnte nicht abgeschlossen werden:\r\n%s",
         "{product} &ausführen", "{product} jetzt &starten", "Windows muss neu gestartet werden, um die "
         "Installation von {product} abzuschließen. Jetzt neu starten?", ""}},
    {7, {"{product} Setup",
         "Wählen Sie den Zielordner:",
         "", "",
         "Der Zielordner wird geprüft...",
         "Der Zielordner ist ungültig. Bitte wählen Sie einen anderen.",
         "Der Zielordner existiert nicht. Soll er erstellt werden?",
         "Einige zu ersetzende Dateien sind schreibgeschützt. Sollen sie überschrieben werden?",
         "", "",
         "Die Datei %s wird verwendet. Schließen Sie das Programm, das sie verwendet, und versuchen Sie es erneut.",
         "Es ist nicht genügend Speicherplatz vorhanden. Trotzdem fortfahren?",
         "Nicht genügend Arbeitsspeicher, um fortzufahren.",
         "Die Installation läuft. Möchten Sie sie wirklich abbrechen?",
         "Das Setup ist nicht abgeschlossen. Möchten Sie es wirklich verlassen?",
         "Das Setup wurde nicht abgeschlossen.",
         "Die Datei %s kann nicht geöffnet werden.",
         "Die Datei %s kann nicht erstellt werden.",
         "Die Datei %s ist beschädigt oder kann nicht gelesen werden.",
         "Die Datei %s kann nicht geschrieben werden.",
         "Der Datenträger ist voll.",
         "Die Prüfsumme von %s ist falsch; die Datei kann nicht installiert werden.",
         "Der Zugriff auf die Datei %s wurde verweigert.",
         "Aktualisiert", "Entfernt", "Installiert", "Kann nicht entfernt werden", "Kann nicht ersetzt werden",
         "Bitte legen Sie Datenträger %d ein und klicken Sie auf OK.",
         "Die installierte Datei %s ist neuer als die dieses Setups. Überschreiben?",
         "Die installierte Datei %s ist in einer anderen Sprache. Überschreiben?",
         "Die Setup-Daten sind beschädigt: %s",
         "Die Daten von %s sind beschädigt. Trotzdem installieren?",
         "%s jetzt ausführen?",
         "%s jetzt anzeigen?",
         "Eine Datei, die dieses Setup voraussetzt, fehlt."}},
    {8, {"< &Zurück", "&Weiter >", "Abbrechen", "&Installieren", "&Fertig stellen", "&Stopp", "&Neu starten"}},
    {10, {"Sprache", "Wählen Sie die Sprache des Setups.",
          "Bitte wählen Sie die Sprache, die während der Installation verwendet werden soll.", "", "", ""}},
};

// Each text keeps the same %s or %d as its English counterpart, because nothing in this file
// rewrites those placeholders. French spacing before a colon or question mark is kept inside the
// texts themselves.
const std::vector<Section> kFrench = {
    {0, {"Bienvenue dans l'installation de {product}",
         "Cet assistant installe {product} {version} sur votre ordinateur.",
         "Il est recommandé de fermer toutes les autres applications avant de continuer.",
         "Cliquez sur Suivant pour continuer, ou sur Annuler pour quitter l'installation.", "", ""}},
    {1, {"Information", "Veuillez lire ce qui suit avant de continuer.", "", "", "", ""}},
    {2, {"Accord de licence", "Veuillez lire les informations importantes suivantes avant de continuer.",
         "Veuillez lire l'accord de licence ci-dessous. Vous devez en accepter les termes pour continuer.", "",
         "J'&accepte l'accord", "Je &n'accepte pas l'accord"}},
    {3, {"Dossier de destination", "Où {product} doit-il être installé ?",
         "L'installation va installer {product} dans le dossier suivant.",
         "Pour installer dans un autre dossier, tapez son nom ou cliquez sur ... pour le choisir.", "", "",
         "Espace requis :", "Espace disponible :", "%d Mo"}},
    {4, {"Prêt à installer", "L'installation est prête à installer {product}.",
         "L'installation dispose de tout ce qu'il faut pour installer {product} sur votre ordinateur.",
         "{product} sera installé dans :\r\n%s\r\n\r\nCliquez sur Installer pour commencer.", "", ""}},
    {5, {"Installation en cours", "Veuillez patienter pendant l'installation de {product}.", "Installation :",
         "L'installation copie les fichiers de {product}.", "Téléchargement",
         "L'installation télécharge les fichiers de {product}."}},
    {6, {"Installation terminée", "{product} a été installé.",
         "L'installation de {product} sur votre ordinateur est terminée.",
         "Cliquez sur Terminer pour quitter l'installation.", "",
         "L'installation n'a pas pu se terminer :\r\n%s",
         "&Exécuter {product}", "&Lancer {product} maintenant", "Windows doit être redémarré pour "
         "terminer l'installation de {product}. Redémarrer maintenant ?", ""}},
    {7, {"Installation de {product}",
         "Choisissez le dossier de destination :",
         "", "",
         "Vérification du dossier de destination...",
         "Le dossier de destination n'est pas valide. Veuillez en choisir un autre.",
         "Le dossier de destination n'existe pas. Faut-il le créer ?",
         "Certains fichiers à remplacer sont protégés en écriture. Faut-il les remplacer ?",
         "", "",
         "Le fichier %s est utilisé. Fermez le programme qui l'utilise et réessayez.",
         "L'espace disque est insuffisant. Continuer quand même ?",
         "La mémoire est insuffisante pour continuer.",
         "L'installation est en cours. Voulez-vous vraiment l'arrêter ?",
         "L'installation n'est pas terminée. Voulez-vous vraiment quitter ?",
         "L'installation ne s'est pas terminée.",
         "Le fichier %s ne peut pas être ouvert.",
         "Le fichier %s ne peut pas être créé.",
         "Le fichier %s est endommagé ou illisible.",
         "Le fichier %s ne peut pas être écrit.",
         "Le disque est plein.",
         "La somme de contrôle de %s est fausse ; le fichier ne peut pas être installé.",
         "L'accès au fichier %s a été refusé.",
         "Mis à jour", "Supprimé", "Installé", "Suppression impossible", "Remplacement impossible",
         "Veuillez insérer le disque %d et cliquer sur OK.",
         "Le fichier installé %s est plus récent que celui de cette installation. Le remplacer ?",
         "Le fichier installé %s est dans une autre langue. Le remplacer ?",
         "Les données d'installation sont endommagées : %s",
         "Les données de %s sont endommagées. L'installer quand même ?",
         "Exécuter %s maintenant ?",
         "Afficher %s maintenant ?",
         "Un fichier requis par cette installation est manquant."}},
    {8, {"< &Précédent", "&Suivant >", "Annuler", "&Installer", "&Terminer", "&Arrêter", "&Redémarrer"}},
    {10, {"Langue", "Choisissez la langue de l'installation.",
          "Veuillez choisir la langue à utiliser pendant l'installation.", "", "", ""}},
};

}  // namespace

TextTable DefaultTexts(const std::string& language) {
  // Names are compared exactly, so "English" or "en" finds no table.
  const std::pair<const char*, const std::vector<Section>*> tables[] = {
      {"english", &kEnglish}, {"german", &kGerman}, {"french", &kFrench}};
  // An unknown name leaves the table empty rather than falling back to English. DefaultTextsFor
  // only returns one of these three names, so its result always finds a table.
  TextTable table;
  for (const auto& [name, sections] : tables) {
    if (language != name) continue;
    // Every slot is copied, empty ones included: English block 3 gives the keys {3,0} to {3,8},
    // with {3,8} holding "%d MB".
    for (const Section& section : *sections)
      for (size_t i = 0; i < section.texts.size(); ++i)
        table[{section.number, static_cast<int>(i)}] = section.texts[i];
  }
  return table;
}

std::string DefaultTextsFor(uint16_t languageId) {
  // A Windows language id keeps the primary language in its low ten bits and the country above
  // them. Masking with 0x3FF therefore drops the country, so 0x0407 (German, Germany) and 0x0C07
  // (German, Austria) both give 0x07.
  switch (languageId & 0x3FF) {  // the primary language, whatever the country
    case 0x07: return "german";
    case 0x0C: return "french";
    // Every other primary language, including an id of zero, gets the English texts.
    default: return "english";
  }
}

// Works in place on each text of the table; texts put into the table after this call keep their
// braces.
void SubstituteProductNames(TextTable* texts, const std::string& product, const std::string& version) {
  // Without a version, "{product} {version} on" must not leave two spaces behind.
  const std::pair<const char*, const std::string*> names[] = {
      {"{product}", &product}, {version.empty() ? " {version}" : "{version}", &version}, {"{version}", &version}};
  // Only the mapped strings change, never the keys, so the map's order and its iterators stay
  // valid throughout the loop.
  for (auto& entry : *texts) {
    std::string& text = entry.second;
    // The entries run in array order, and the order matters. With an empty version, the "
    // {version}" entry runs first and removes the space along with the placeholder; the plain
    // "{version}" entry then catches any placeholder with no space before it, such as one at the
    // start of a text. With a version, the second and third entries are identical, and the third
    // finds nothing left.
    for (const auto& [placeholder, value] : names) {
      std::string key = placeholder;
      // Searching resumes just past the inserted value, so a value that contains its own
      // placeholder is not expanded again and the loop ends. With product "Foo" and an empty
      // version, "installs {product} {version} on" becomes "installs Foo {version} on". Then "
      // {version}" is found at the space after Foo and replaced by nothing, leaving "installs Foo
      // on".
      for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value->size()))
        text.replace(at, key.size(), *value);
    }
  }
}

}  // namespace lading::authoring
