unit Shapes;

{$mode norvale}
{$I ShapeOpts.inc}

interface

uses
  Sketches;

type
  EShapeError = class(ESketchError);

  TShapeList = class;

  IDrawable = interface
    ['{5E0A2C31-7B44-4F0E-9D12-3A6B8C0D1E2F}']
    procedure Draw;
  end;

  TShape = class(TSketch, IDrawable)
  private
    FName: string;
  protected
    function GetArea: Double; virtual; abstract;
  public
    constructor Create(const AName: string);
    procedure Draw; virtual;
    property Area: Double read GetArea;
    property Name: string read FName;
  end;

  TShapeList = class(TSketch)
  private
    FItems: array of TShape;
    function GetItem(Index: Integer): TShape;
  public
    procedure Add(AShape: TShape);
    property Items[Index: Integer]: TShape read GetItem; default;
  end;

  TCircle = class(TShape)
  private
    FRadius: Double;
  protected
    function GetArea: Double; override;
  public
    constructor Create(ARadius: Double);
  end;

  TPolygon = class(TShape)
  public
    function Corners: Integer; virtual; abstract;
  end;

  TTriangle = class(TPolygon)
  public
    function Corners: Integer; override;
  end;

  TRectangle = class(TPolygon)
  private
    FWidth, FHeight: Double;
  protected
    function GetArea: Double; override;
  public
    function Corners: Integer; override;
  end;

  TSquare = class(TRectangle);

{$IFDEF SHAPES_ROUNDED}
  TRoundedRectangle = class(TRectangle)
  private
    FRadius: Double;
  published
    property Radius: Double read FRadius write FRadius;
  end;
{$ENDIF}

implementation

constructor TShape.Create(const AName: string);
begin
  inherited Create;
  FName := AName;
end;

procedure TShape.Draw;
begin
  WriteLn(FName);
end;

constructor TCircle.Create(ARadius: Double);
begin
  inherited Create('circle');
  FRadius := ARadius;
end;

function TCircle.GetArea: Double;
begin
  Result := Pi * Sqr(FRadius);
end;

function TTriangle.Corners: Integer;
begin
  Result := 3;
end;

function TRectangle.GetArea: Double;
begin
  Result := FWidth * FHeight;
end;

function TRectangle.Corners: Integer;
begin
  Result := 4;
end;

end.
