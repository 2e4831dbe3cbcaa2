// Fichier d'essai © 2003 Jürgen Straßer, été
namespace outils {

/*
 * Größe und Länge
 */
class CZähler {
public:
    // Zählt die Wörter
    int zähle(const char* pszText,
               int nLänge);
	void	getabt(int nTab);
};

}  // namespace outils
